/*
 * Runs the whole SDL platform against the current engine and listens, through a component, to what
 * the game hears. Window events are pushed into SDL's own queue and take effect in PumpEvents,
 * which also polls the stop hook and lets the host bridge answer its calls. A quit requested by
 * the game is picked up in EndFrame instead. The fixture first lets the start-up events pass, so
 * each test sees only the callbacks it caused.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace {

using platform::SdlHostBridge;
using platform::SdlPlatform;
using platform::WechatAnswer;

// Writes down each application callback as a word, so a test can compare both the order and the
// number of calls.
class Lifecycle : public engine::Component {
public:
    std::vector<std::string> heard;

protected:
    void OnApplicationFocus(bool hasFocus) override {
        heard.push_back(hasFocus ? "focus" : "blur");
    }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }
};

// SDL's offscreen video driver and dummy audio: a real window and GLES context, no display.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads both variables when its subsystems start, so they must be set before the
        // platform is constructed.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SdlPlatform::Options options;
        options.bridge = &bridge;
        try {
            host = std::make_unique<SdlPlatform>(engine::Engine::Current(), options);
        } catch (const std::exception& error) {
            // A skip in SetUp also skips the test body, so host and watcher are not used while
            // they are null.
            GTEST_SKIP() << "no offscreen SDL window with a GLES 3 context: " << error.what();
        }
        watcher = engine::Node::Create("watcher")->AddComponent<Lifecycle>();
        // Pumping and running one frame delivers the events of the opening window; what the
        // watcher heard from them is then dropped.
        host->PumpEvents();
        engine::Engine::Current().loop().Frame();
        watcher->heard.clear();
    }

    static void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        // SDL copies the event into its queue, so a local variable is enough.
        SDL_PushEvent(&event);
    }

    // Members are destroyed in reverse order: host goes first, while the bridge it points to and
    // the world still exist.
    engine::World world;
    SdlHostBridge bridge{[] { return WechatAnswer::Approve; }, [](const std::string&) {}};
    std::unique_ptr<SdlPlatform> host;
    Lifecycle* watcher = nullptr;
};

TEST_F(SdlPlatformTest, IsTheEnginesPlatformAndItsClock) {
    engine::Engine& engine = engine::Engine::Current();
    EXPECT_EQ(engine.platform(), host.get());
    EXPECT_EQ(engine.loop().clock(), &host->clock());
    EXPECT_EQ(&host->host(), &bridge);
    EXPECT_NE(host->renderer(), nullptr);
    // Destroying the platform must also unregister it, or the engine would keep a dangling
    // pointer.
    host.reset();
    EXPECT_EQ(engine.platform(), nullptr);
}

TEST_F(SdlPlatformTest, FocusAndMinimisingReachTheComponents) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    host->PumpEvents();
    EXPECT_TRUE(engine::Engine::Current().loop().IsPaused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);  // a second restore is no second resume
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    host->PumpEvents();
    EXPECT_FALSE(engine::Engine::Current().loop().IsPaused());
    // The order counts as well: focus is lost before the pause and comes back after the resume.
    EXPECT_EQ(watcher->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(host->running());
}

// A closed window, the stop hook (a termination signal) and the game's own quit request all
// end the run the same way: the components hear one quit.
class SdlPlatformQuit : public SdlPlatformTest,
                        public ::testing::WithParamInterface<std::string> {};

TEST_P(SdlPlatformQuit, IsReportedOnceAndStopsTheRun) {
    bool stop = false;
    host->stopWhen = [&stop] { return stop; };
    // With the hook installed but still returning false, the run must go on.
    host->PumpEvents();
    ASSERT_TRUE(host->running());
    if (GetParam() == "close") {
        PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        host->PumpEvents();
    } else if (GetParam() == "signal") {
        stop = true;
        host->PumpEvents();
    } else {
        engine::Engine::Current().RequestQuit();
        host->EndFrame();
    }
    EXPECT_FALSE(host->running());
    // Another pump, with the stop hook possibly still true, and an explicit Quit must not report a
    // second quit.
    host->PumpEvents();
    host->Quit();
    EXPECT_EQ(watcher->heard, (std::vector<std::string>{"quit"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, SdlPlatformQuit, ::testing::Values("close", "signal", "game"));

TEST_F(SdlPlatformTest, HostCallsAreAnsweredBetweenFrames) {
    bridge.approvedCode = "player7";
    // host() is the fixture's bridge, so the code set on it above is the one sent back.
    host->host().Call("WechatLogin", {});
    EXPECT_TRUE(host->host().TakeMessages().empty());
    host->PumpEvents();
    const std::vector<platform::HostMessage> messages = host->host().TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].argument, "0;player7");
}

}  // namespace
