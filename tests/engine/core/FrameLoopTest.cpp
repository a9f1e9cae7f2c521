/*
 * Drives the frame loop with chosen timestamps instead of a real clock, so the order of phases,
 * the number of fixed steps and the engine time are exact. Phase handlers and components append to
 * one shared log, which is compared with the expected sequence. Other tests read counters and
 * flags from a Steps component. Each test creates its own World before asking for the current
 * loop.
 */
#include "engine/core/FrameLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Points at the log of the running test. Steps stays silent while it is null, but the phase
// functions and DyingSoon use it unchecked and need it set.
std::vector<std::string>* g_log = nullptr;

void LogInput() {
    g_log->push_back("input");
}
void LogFixed() {
    g_log->push_back("fixedPhase");
}
void LogGestures() {
    g_log->push_back("gestures");
}
void LogUpdatePhase() {
    g_log->push_back("updatePhase");
}
void LogLatePhase() {
    g_log->push_back("latePhase");
}
void LogRender() {
    g_log->push_back("render");
}

class Steps : public Component {
public:
    int fixed = 0;
    bool paused = false;
    // Starts as true so that a notification of lost focus shows up as a change.
    bool focus = true;
    bool quit = false;

protected:
    void FixedUpdate() override {
        ++fixed;
        if (g_log)
            g_log->push_back("fixedUpdate");
    }
    void Update() override {
        if (g_log)
            g_log->push_back("update");
    }
    void LateUpdate() override {
        if (g_log)
            g_log->push_back("lateUpdate");
    }
    void OnDestroy() override {
        if (g_log)
            g_log->push_back("destroyed");
    }
    void OnApplicationPause(bool p) override { paused = p; }
    void OnApplicationFocus(bool f) override { focus = f; }
    void OnApplicationQuit() override { quit = true; }
};

class DyingSoon : public Component {
protected:
    // Destruction is deferred: the node still receives LateUpdate in this frame, and OnDestroy
    // comes after the late phase.
    void Update() override { Node::Destroy(node()); }
    void OnDestroy() override { g_log->push_back("destroyed"); }
};

}  // namespace

TEST(FrameLoop, PhasesRunInOrder) {
    World world;
    std::vector<std::string> log;
    g_log = &log;
    FrameLoop& loop = Engine::Current().loop();
    // The handlers are added in the reverse of the order in which they run, so the log can be
    // right only if the phase decides, not the registration.
    loop.AddPhaseHandler(FramePhase::Render, Action::Bind<&LogRender>());
    loop.AddPhaseHandler(FramePhase::LateUpdate, Action::Bind<&LogLatePhase>());
    loop.AddPhaseHandler(FramePhase::Update, Action::Bind<&LogUpdatePhase>());
    loop.AddPhaseHandler(FramePhase::Gestures, Action::Bind<&LogGestures>());
    loop.AddPhaseHandler(FramePhase::FixedStep, Action::Bind<&LogFixed>());
    loop.AddPhaseHandler(FramePhase::Input, Action::Bind<&LogInput>());
    Node* n = Node::Create("n");
    n->AddComponent<Steps>();
    n->AddComponent<DyingSoon>();

    // The first frame has no earlier timestamp to measure from, so it logs no fixed step.
    loop.RunFrameAt(0.0);
    loop.RunFrameAt(0.02);
    // "destroyed" appears twice because both components of the node log it. "update" appears once,
    // as DyingSoon does not log its own.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "input", "gestures", "update", "updatePhase", "lateUpdate", "latePhase",
                       "destroyed", "destroyed", "render",
                       // second frame: one fixed step; the node is gone
                       "input", "fixedPhase", "gestures", "updatePhase", "latePhase", "render"}));
    log.clear();

    // The handler is found by equality with a newly bound delegate. The second removal finds
    // nothing left and returns false.
    EXPECT_TRUE(loop.RemovePhaseHandler(FramePhase::Render, Action::Bind<&LogRender>()));
    EXPECT_FALSE(loop.RemovePhaseHandler(FramePhase::Render, Action::Bind<&LogRender>()));
    Node::Create("m")->AddComponent<Steps>();
    loop.RunFrameAt(0.04);
    // The component's fixedUpdate comes before the handlers of the fixed phase, and "render" is
    // gone with its handler.
    EXPECT_EQ(log, (std::vector<std::string>{"input", "fixedUpdate", "fixedPhase", "gestures",
                                             "update", "updatePhase", "lateUpdate", "latePhase"}));
    // The log is a local of this test; leaving the pointer set would let Steps write into a dead
    // vector in later tests.
    g_log = nullptr;
}

TEST(FrameLoop, FixedStepsCatchUpClampAndStopWhilePaused) {
    World world;
    FrameLoop& loop = Engine::Current().loop();
    auto* s = Node::Create("n")->AddComponent<Steps>();
    loop.RunFrameAt(0.0);
    EXPECT_EQ(s->fixed, 0);

    struct Case {
        double frameLength;
        int steps;
    };
    // Leftover time is carried: 0.03 + 0.03 makes three steps over two frames.
    const Case cases[] = {{0.01, 0}, {0.01, 1}, {0.03, 1}, {0.03, 2}, {0.1, 5}, {0.0, 0}};
    double now = 0.0;
    // With steps of 0.02, the first 0.01 is only saved and the second completes a step. Then 0.03
    // gives one step and leaves 0.01, which turns the next 0.03 into 0.04 and two steps. A frame
    // of no length adds none.
    for (const Case& c : cases) {
        now += c.frameLength;
        loop.RunFrameAt(now);
        EXPECT_EQ(loop.fixedStepsLastFrame(), c.steps) << "frame ending at " << now;
    }

    // A very long frame is clamped to kMaxCatchUpSeconds of steps.
    int before = s->fixed;
    now += 60.0;
    loop.RunFrameAt(now);
    // Adding 0.5 rounds to the nearest whole number, since the division may land just below it and
    // the cast cuts off the fraction.
    EXPECT_EQ(s->fixed - before, static_cast<int>(FrameLoop::kMaxCatchUpSeconds / 0.02 + 0.5));

    loop.SetPaused(true);
    EXPECT_TRUE(s->paused);
    // Frames keep running during the pause, but neither engine time nor the step count may move.
    double timeBefore = Time::Current().time;
    before = s->fixed;
    for (int i = 0; i < 10; ++i) {
        now += 0.1;
        loop.RunFrameAt(now);
    }
    EXPECT_EQ(s->fixed, before);
    EXPECT_EQ(Time::Current().time, timeBefore);
    loop.SetPaused(false);
    EXPECT_FALSE(s->paused);
    now += 0.02;
    loop.RunFrameAt(now);
    // The ten paused frames span a full second, yet the next 0.02 yields exactly one step.
    EXPECT_EQ(s->fixed, before + 1);  // paused time is not caught up

    loop.NotifyFocus(false);
    EXPECT_FALSE(s->focus);
    loop.NotifyQuit();
    EXPECT_TRUE(s->quit);
}

TEST(FrameLoop, EngineTimeFollowsFrames) {
    World world;
    FrameLoop& loop = Engine::Current().loop();
    loop.RunFrameAt(10.0);  // the first frame only sets the time base
    loop.RunFrameAt(10.5);
    loop.RunFrameAt(10.75);
    const Time& t = Time::Current();
    // Time counts from the first frame, so the start value of 10 drops out: 0.5 + 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(t.time, 0.75);
    EXPECT_DOUBLE_EQ(t.deltaTime, 0.25);
    EXPECT_EQ(t.frameCount, 3);
    // Fixed time moves in whole steps: 37 steps of 0.02 make 0.74, and the remaining 0.01 waits
    // for a later frame.
    EXPECT_NEAR(t.fixedTime, 0.74, 1e-9);
}
