/*
 * Feeds made-up SDL events to a real window and reads back the records it makes of them.
 * PumpEvents translates the queue into touches, wheel turns and typed text, and each Take method
 * hands over its list once and leaves it empty. Positions are flipped on the way: SDL counts y
 * from the top, the records from the bottom. A left-button drag becomes one finger, and with ctrl
 * held it becomes two fingers that zoom.
 */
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
        // Empties the queue of the events from opening the window, so tests count only their own.
        window->PumpEvents();
        window->TakeTouches();
    }

    // Pushes one mouse event. Motion and button events use different members of the SDL_Event
    // union, so the type decides which one is filled; button is ignored for a motion.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            // Device 0 is an ordinary mouse; SDL marks mouse events it makes from touches with
            // SDL_TOUCH_MOUSEID.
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
    // Five events go in, but the hover and the right button leave no record, so only down, move
    // and up remain.
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
    // The same id from press to release is what ties the records together as one finger.
    EXPECT_EQ(touches[0].id, touches[2].id);
    EXPECT_FLOAT_EQ(touches[0].x, 10.0f);
    // 20 below the top edge is Height() - 20 above the bottom one.
    EXPECT_FLOAT_EQ(touches[0].y, static_cast<float>(Height() - 20));
    EXPECT_TRUE(window->TakeTouches().empty()) << "taken once";
}

TEST_F(SdlWindowTest, WheelIsReportedOverThePointerAndTouchesNothing) {
    struct Case {
        Sint32 y;
        // The wheel turn with its fraction. The first two cases leave it 0 and still expect whole
        // notches, so y has to count when this is 0; the third has y at 0 and expects 0.25 from
        // here.
        float preciseY;
        Uint32 direction;
        float notches;
    };
    const Case cases[] = {
        {1, 0.0f, SDL_MOUSEWHEEL_NORMAL, 1.0f},    // up: away from the user
        {-2, 0.0f, SDL_MOUSEWHEEL_NORMAL, -2.0f},  // two notches down at once
        {0, 0.25f, SDL_MOUSEWHEEL_NORMAL, 0.25f},  // a fine-grained wheel's fraction
        {1, 1.0f, SDL_MOUSEWHEEL_FLIPPED, -1.0f},  // "natural" scrolling reports it reversed
    };
    for (const Case& c : cases) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = c.y;
        wheel.wheel.preciseY = c.preciseY;
        wheel.wheel.direction = c.direction;
        wheel.wheel.mouseX = 100;
        wheel.wheel.mouseY = 120;
        SDL_PushEvent(&wheel);
        // Pumped once per case, so each case yields exactly one record.
        window->PumpEvents();
        EXPECT_TRUE(window->TakeTouches().empty()) << "a wheel turn is no finger";
        const std::vector<platform::WheelRecord> turns = window->TakeWheel();
        ASSERT_EQ(turns.size(), 1u);
        EXPECT_FLOAT_EQ(turns[0].notchesY, c.notches);
        EXPECT_FLOAT_EQ(turns[0].x, 100.0f);
        EXPECT_FLOAT_EQ(turns[0].y, static_cast<float>(Height() - 120));
        EXPECT_TRUE(window->TakeWheel().empty()) << "taken once";
    }
}

TEST_F(SdlWindowTest, CtrlDragZoomsSmoothlyUpInAndDownOut) {
    // The two fingers' distance at each step of a ctrl-drag from (100, 300).
    const auto spreads = [&](std::initializer_list<int> ys) {
        // Sets SDL's global modifier state in place of a held key. It has to last until the events
        // are pumped, and is cleared afterwards so that later drags are plain ones.
        SDL_SetModState(KMOD_LCTRL);
        Mouse(SDL_MOUSEBUTTONDOWN, 100, 300);
        for (int y : ys) {
            Mouse(SDL_MOUSEMOTION, 100, y);
        }
        // Releases where the last move ended, so the release adds no movement. ys must not be
        // empty, since its last element is read here.
        Mouse(SDL_MOUSEBUTTONUP, 100, *(ys.end() - 1));
        window->PumpEvents();
        SDL_SetModState(KMOD_NONE);
        const std::vector<TouchRecord> touches = window->TakeTouches();
        std::vector<float> out;
        // Each step gives two records, one per finger, so the list is read in pairs. Three moves
        // with the press and release make 5 pairs, or 10 records.
        for (std::size_t i = 0; i + 1 < touches.size(); i += 2) {
            EXPECT_NE(touches[i].id, touches[i + 1].id);
            EXPECT_FLOAT_EQ((touches[i].x + touches[i + 1].x) / 2, 100.0f) << "about the press";
            // The second finger of a pair is the right-hand one, so the distance comes out
            // positive.
            out.push_back(touches[i + 1].x - touches[i].x);
        }
        EXPECT_EQ(touches.front().phase, TouchPhase::Began);
        EXPECT_EQ(touches.back().phase, TouchPhase::Ended);
        return out;
    };
    const std::vector<float> up = spreads({298, 290, 150});
    ASSERT_EQ(up.size(), 5u);  // down, three moves, up
    EXPECT_NEAR(up[1] / up[0], 1.0f, 0.02f) << "two points up: a small step, no jump";
    EXPECT_GT(up[1], up[0]);
    EXPECT_GT(up[2], up[1]);
    // The drag went from 300 to 150. Equal distances multiply rather than add: 150 up gives 2, 150
    // down gives 0.5. A factor of 2^(d/150) fits this, and makes the first 2 points about 1.009,
    // within the 0.02 allowed above.
    EXPECT_NEAR(up[3] / up[0], 2.0f, 0.01f) << "150 points up doubles the distance";

    const std::vector<float> down = spreads({302, 450});
    ASSERT_EQ(down.size(), 4u);
    EXPECT_LT(down[1], down[0]);
    EXPECT_NEAR(down[1] / down[0], 1.0f, 0.02f);
    EXPECT_NEAR(down[2] / down[0], 0.5f, 0.01f) << "as far down halves it: zooming out";
}

TEST_F(SdlWindowTest, CloseQuitsAndFocusIsReported) {
    std::vector<bool> focus;
    window->onFocus = [&](bool has) { focus.push_back(has); };
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    // SDL copied the first event when it was pushed, so the same variable can be changed and
    // pushed again.
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&event);
    // The result tells whether to keep running: losing focus doesn't end the run, while SDL_QUIT
    // below does.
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
    // Text an input method is still composing; it is reported as a kind of its own so that it
    // isn't taken for finished input.
    event.type = SDL_TEXTEDITING;
    SDL_strlcpy(event.edit.text, "zhang", sizeof event.edit.text);
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, "张三", sizeof event.text.text);
    SDL_PushEvent(&event);
    // Of these three keys only Backspace and Return make records. With the composition and the
    // finished text that gives four records from five events.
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
