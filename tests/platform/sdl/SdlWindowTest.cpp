#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/sdl/SdlWindow.h"

namespace {

using platform::SdlWindow;
using platform::TouchPhase;
using platform::TouchRecord;

// SDL's offscreen video driver: a real SDL window and GLES context without a display.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            window = std::make_unique<SdlWindow>("test");
        } catch (const std::exception& error) {
            GTEST_SKIP() << "no offscreen SDL window with a GLES 3 context: " << error.what();
        }
        window->PumpEvents();
        window->TakeTouches();
    }

    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = 0;
        } else {
            event.button.x = x;
            event.button.y = y;
            event.button.button = button;
            event.button.which = 0;
        }
        SDL_PushEvent(&event);
    }

    int Height() const { return window->drawableHeight(); }

    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, OpensInPortrait) {
    EXPECT_GT(window->drawableHeight(), window->drawableWidth());
    EXPECT_GT(window->systemMemoryMB(), 0);
    EXPECT_GT(window->dpi(), 0.0f);
}

TEST_F(SdlWindowTest, MouseIsOneFingerWithTheOriginAtTheBottomLeft) {
    Mouse(SDL_MOUSEMOTION, 5, 5);  // hovering: no finger
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 30, 40);
    Mouse(SDL_MOUSEBUTTONUP, 30, 40);
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT);  // other buttons are not fingers
    window->PumpEvents();
    const std::vector<TouchRecord> touches = window->TakeTouches();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[0].id, touches[2].id);
    EXPECT_FLOAT_EQ(touches[0].x, 10.0f);
    EXPECT_FLOAT_EQ(touches[0].y, static_cast<float>(Height() - 20));
    EXPECT_TRUE(window->TakeTouches().empty()) << "taken once";
}

TEST_F(SdlWindowTest, WheelIsATwoFingerPinch) {
    SDL_WarpMouseInWindow(nullptr, 100, 100);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    SDL_PushEvent(&wheel);
    window->PumpEvents();
    const std::vector<TouchRecord> up = window->TakeTouches();
    ASSERT_EQ(up.size(), 6u);  // two fingers: down, move, up
    EXPECT_NE(up[0].id, up[1].id);
    const float before = up[1].x - up[0].x;
    const float after = up[3].x - up[2].x;
    EXPECT_GT(after, before) << "wheel up spreads the fingers (zoom in)";
    EXPECT_EQ(up[4].phase, TouchPhase::Ended);

    wheel.wheel.y = -1;
    SDL_PushEvent(&wheel);
    window->PumpEvents();
    const std::vector<TouchRecord> down = window->TakeTouches();
    ASSERT_EQ(down.size(), 6u);
    EXPECT_LT(down[3].x - down[2].x, down[1].x - down[0].x);
}

TEST_F(SdlWindowTest, CtrlDragIsAPinchAroundWhereItBegan) {
    SDL_SetModState(KMOD_LCTRL);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Mouse(SDL_MOUSEMOTION, 130, 100);
    Mouse(SDL_MOUSEBUTTONUP, 130, 100);
    window->PumpEvents();
    SDL_SetModState(KMOD_NONE);
    const std::vector<TouchRecord> touches = window->TakeTouches();
    ASSERT_EQ(touches.size(), 6u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[1].phase, TouchPhase::Began);
    const float start = touches[1].x - touches[0].x;
    const float moved = touches[3].x - touches[2].x;
    EXPECT_NEAR(moved - start, 60.0f, 0.01f) << "each finger moves by the drag distance";
    EXPECT_FLOAT_EQ((touches[2].x + touches[3].x) / 2, 100.0f) << "centred on the press";
    EXPECT_EQ(touches[5].phase, TouchPhase::Ended);
}

TEST_F(SdlWindowTest, CloseQuitsAndFocusIsReported) {
    std::vector<bool> focus;
    window->onFocus = [&](bool has) { focus.push_back(has); };
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&event);
    EXPECT_TRUE(window->PumpEvents());
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    event = SDL_Event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    EXPECT_FALSE(window->PumpEvents());
    EXPECT_TRUE(window->quitRequested());
}

TEST_F(SdlWindowTest, TypingBecomesTextRecordsInOrder) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    SDL_strlcpy(event.edit.text, "zhang", sizeof event.edit.text);
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, "张三", sizeof event.text.text);
    SDL_PushEvent(&event);
    for (SDL_Keycode key : {SDLK_a, SDLK_BACKSPACE, SDLK_RETURN}) {
        event = SDL_Event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    window->PumpEvents();
    const std::vector<platform::TextRecord> text = window->TakeText();
    ASSERT_EQ(text.size(), 4u);  // a plain letter key arrives as text input, not as a key
    EXPECT_EQ(text[0].kind, platform::TextEventKind::Composition);
    EXPECT_EQ(text[0].utf8, "zhang");
    EXPECT_EQ(text[1].kind, platform::TextEventKind::Text);
    EXPECT_EQ(text[1].utf8, "张三");
    EXPECT_EQ(text[2].kind, platform::TextEventKind::Backspace);
    EXPECT_EQ(text[3].kind, platform::TextEventKind::Enter);
    EXPECT_TRUE(window->TakeText().empty());
}

}  // namespace
