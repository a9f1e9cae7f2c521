/*
 * Runs the engine on a virtual timeline with no window or device and checks what a game would
 * notice. A World supplies the current engine, a HeadlessHost attaches to it, and Advance turns
 * seconds into whole frames and fixed steps. Small components and a touch sink count what reaches
 * them, while the host's fakes record calls made through the Platform interface. The World has to
 * exist before its host, since the host takes Engine::Current().
 */
#include "platform/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

using namespace engine;
using platform::HeadlessHost;
using platform::TouchPhase;
using platform::TouchRecord;

namespace {

class StepCounter : public Component {
public:
    int fixed = 0;
    int frames = 0;

protected:
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
};

// Collects what the input phase would hand to the recognisers.
struct TouchSink {
    platform::Platform* host;
    std::vector<TouchRecord> seen;
    std::vector<std::int64_t> frameOf;
    // Taking the touches also empties the host's queue, so each record is seen once. The two
    // vectors grow together, and an index means the same touch in both only while neither is
    // cleared alone.
    void Take() {
        for (const TouchRecord& r : host->input().TakeTouches()) {
            seen.push_back(r);
            frameOf.push_back(Time::Current().frameCount);
        }
    }
};

}  // namespace

TEST(HeadlessHost, AdvanceRunsExactlyTheFramesAndFixedStepsTheTimeHolds) {
    struct Case {
        int frameRate;
        double seconds;
        int frames;
        int fixedSteps;
    };
    // A fixed step lasts 0.02 s whatever the frame rate: 1.8 s at 60 fps gives 1.8 * 60 = 108
    // frames and 1.8 / 0.02 = 90 steps. An advance of 0.01 s is shorter than a 60 fps frame and
    // runs nothing.
    const Case cases[] = {{60, 1.8, 108, 90},
                          {30, 1.0, 30, 50},
                          {60, 0.01, 0, 0},
                          {50, 0.02, 1, 1},
                          {144, 3.0, 432, 150}};
    for (const Case& c : cases) {
        // Each case gets its own World, so time and frame counts start from zero.
        World world;
        HeadlessHost host(Engine::Current(), c.frameRate);
        auto* counter = Node::Create("n")->AddComponent<StepCounter>();
        host.Advance(c.seconds);
        EXPECT_EQ(host.framesRun(), c.frames) << c.frameRate << " fps, " << c.seconds << " s";
        EXPECT_EQ(counter->fixed, c.fixedSteps) << c.frameRate << " fps, " << c.seconds << " s";
        // The engine's clock stands at the last whole frame, not at the seconds asked for: after
        // 0.01 s at 60 fps it is still 0.
        EXPECT_NEAR(Time::Current().time, c.frames / static_cast<double>(c.frameRate), 1e-9);
    }
}

TEST(HeadlessHost, SmallAdvancesAddUpWithoutDrift) {
    World world;
    HeadlessHost host{Engine::Current()};
    auto* counter = Node::Create("n")->AddComponent<StepCounter>();
    // 180 advances of 0.01 s make 1.8 s and must match the single advance of that length above.
    // This needs the unused part of each advance to be carried over to the next.
    for (int i = 0; i < 180; ++i) {
        host.Advance(0.01);  // shorter than a frame: frames run when their time is reached
    }
    EXPECT_EQ(host.framesRun(), 108);
    EXPECT_EQ(counter->fixed, 90);
}

TEST(HeadlessHost, PauseStopsFixedStepsAndNotifiesComponents) {
    World world;
    HeadlessHost host{Engine::Current()};
    auto* counter = Node::Create("n")->AddComponent<StepCounter>();
    host.Advance(1.0);
    host.SetPaused(true);
    // The paused 2 s must add no steps, neither now nor as a catch-up after resuming. Otherwise
    // the final count would be 200 instead of 100.
    host.Advance(2.0);
    EXPECT_EQ(counter->fixed, 50);
    host.SetPaused(false);
    host.Advance(1.0);
    EXPECT_EQ(counter->fixed, 100);
}

TEST(HeadlessHost, ScriptedTouchesArriveInTheFramesTheyBelongTo) {
    World world;
    HeadlessHost host{Engine::Current()};
    TouchSink sink{&host, {}, {}};
    // The handler works on this sink by address, so the sink has to stay alive while frames run.
    Engine::Current().loop().AddPhaseHandler(FramePhase::Input,
                                             Action::Bind<&TouchSink::Take>(&sink));
    host.Advance(0.5);
    host.touches().Tap({100, 200}, 0.1);
    host.Advance(1.0);
    ASSERT_EQ(sink.seen.size(), 2u);
    EXPECT_EQ(sink.seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(sink.seen[1].phase, TouchPhase::Ended);
    EXPECT_EQ(sink.seen[0].id, sink.seen[1].id);
    EXPECT_FLOAT_EQ(sink.seen[1].x, 100.0f);
    // Scheduled at the end of frame 30: down in frame 31, up at 0.6 s in frame 36.
    EXPECT_EQ(sink.frameOf[0], 31);
    EXPECT_EQ(sink.frameOf[1], 36);

    sink.seen.clear();
    host.touches().Pinch({500, 500}, 100, 300, 0.5, 5);
    host.Advance(1.0);
    // Two fingers go down, each moves in 5 steps, and both go up: 2 + 10 + 2 records. The last two
    // are the lifted fingers, 300 apart as the pinch ended.
    ASSERT_EQ(sink.seen.size(), 2u + 10u + 2u);
    EXPECT_NE(sink.seen[0].id, sink.seen[1].id);
    EXPECT_FLOAT_EQ(sink.seen.back().x - sink.seen[sink.seen.size() - 2].x, 300.0f);

    sink.seen.clear();
    // Both gestures are scheduled before time moves on, so their records have to come out merged
    // by time.
    host.touches().Drag({0, 0}, {100, 0}, 0.2, 4);
    host.touches().LongPress({10, 10}, 1.0, 0.5);
    host.Advance(2.0);
    int stationary = 0;
    for (const auto& r : sink.seen) {
        stationary += r.phase == TouchPhase::Stationary ? 1 : 0;
    }
    EXPECT_EQ(stationary, 9);
    // The drag gives 1 down, 4 moves and 1 up; the long press gives 1 down, 9 stationary records
    // and 1 up.
    EXPECT_EQ(sink.seen.size(), 6u + 11u);
    for (std::size_t i = 1; i < sink.seen.size(); ++i) {
        EXPECT_LE(sink.seen[i - 1].time, sink.seen[i].time);
    }
}

TEST(HeadlessHost, FakesRecordWhatTheGameAsked) {
    World world;
    HeadlessHost host{Engine::Current()};
    // Calls go through the interface as game code makes them, and the checks read the concrete
    // fakes behind it.
    platform::Platform& p = host;
    p.device().SetTargetFrameRate(60);
    p.device().OpenURL("https://example.invalid/help");
    p.host().Call("showDialog", {"a", "b"});
    platform::VoiceId v = p.audio().Play("click.wav", 0.5f, false);
    p.audio().SetVolume(v, 0.25f);
    p.audio().Pause(v);
    EXPECT_EQ(host.fakeDevice().targetFrameRate(), 60);
    EXPECT_EQ(host.fakeDevice().openedUrls.size(), 1u);
    ASSERT_EQ(host.hostActivity().calls.size(), 1u);
    EXPECT_EQ(host.hostActivity().calls[0].method, "showDialog");
    // Voice ids start at 1, and each call is logged in order with the id it was given.
    EXPECT_EQ(host.recordingAudio().log,
              (std::vector<std::string>{"play click.wav", "volume 1 0.25", "pause 1"}));
    EXPECT_FALSE(p.audio().IsPlaying(v));

    host.hostActivity().Send({"root", "OnResult", "1;code"});
    EXPECT_EQ(p.host().TakeMessages().size(), 1u);
    // Taking messages empties the queue, so a second take in the same frame finds none.
    EXPECT_TRUE(p.host().TakeMessages().empty());
    // This host has no renderer, so code that asks the platform for one must accept null.
    EXPECT_EQ(p.renderer(), nullptr);
    EXPECT_EQ(Engine::Current().platform(), &host);
}

namespace {

class QuitWatcher : public Component {
public:
    int quits = 0;

protected:
    void OnApplicationQuit() override { ++quits; }
};

}  // namespace

TEST(HeadlessHost, AQuitAskedByTheGameIsReportedOnceAndStopsTheHost) {
    World world;
    HeadlessHost host{Engine::Current()};
    auto* watcher = Node::Create("n")->AddComponent<QuitWatcher>();
    host.Advance(0.1);
    EXPECT_TRUE(host.running());
    // The request only marks the engine; the host acts on it in the frames of the next Advance.
    // That advance covers several frames, yet components hear of the quit once.
    Engine::Current().RequestQuit();
    host.Advance(0.1);
    EXPECT_FALSE(host.running());
    EXPECT_EQ(watcher->quits, 1);
}

// Both objects sit in unique_ptrs so that the World can be destroyed first, the reverse of the
// usual order.
TEST(HeadlessHost, AHostThatOutlivesItsWorldIsToldAndRunsNoMoreFrames) {
    auto world = std::make_unique<World>();
    auto host = std::make_unique<HeadlessHost>(Engine::Current());
    host->Advance(0.1);
    world.reset();
    // The host must know its engine is gone and throw instead of running a frame on it.
    EXPECT_THROW(host->RunFrames(1), std::logic_error);

    // The next World's engine keeps its own host when the old one goes.
    World next;
    HeadlessHost current{Engine::Current()};
    host.reset();
    EXPECT_EQ(Engine::Current().platform(), &current);
}
