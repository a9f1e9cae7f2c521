/*
 * Checks how coroutines started on a component wait, resume, end and get stopped. Host owns the
 * routines, and Frames steps the shared loop by a fixed time so that a test can say in which frame
 * a wait ends. The routines report through pointers to the test's local variables, which must
 * therefore outlive them. A World has to exist before Frames is built, because Frames fetches the
 * loop from the current engine.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Empty on purpose: StartCoroutine needs a component to own the routine, and nothing else is asked
// of it.
class Host : public Component {};

// Drives frames of a fixed length so waits can be checked frame by frame.
struct Frames {
    FrameLoop& loop = Engine::Current().loop();
    double now = 0.0;
    double step = 0.1;
    // Runs the frame at time zero, so the first Run already has an earlier frame to measure its
    // step from.
    Frames() { loop.RunFrameAt(now); }
    void Run(int n = 1) {
        for (int i = 0; i < n; ++i) {
            now += step;
            loop.RunFrameAt(now);
        }
    }
};

Routine Trace(std::vector<std::string>* log) {
    log->push_back("start");
    co_await WaitFrame{};
    log->push_back("frame");
    co_await WaitSeconds{0.25};
    log->push_back("seconds");
    co_await WaitSeconds{0.0};
    log->push_back("zero");
}

// Sets a flag when its frame is destroyed, whether it finished or was stopped.
struct Sentinel {
    bool* destroyed;
    // Runs when the coroutine's locals are destroyed, which makes the release of a suspended frame
    // visible from outside.
    ~Sentinel() { *destroyed = true; }
};

Routine Forever(bool* destroyed, int* ticks) {
    Sentinel s{destroyed};
    for (;;) {
        // Counts before waiting, so starting the routine already gives 1 and n further frames give
        // n + 1.
        ++*ticks;
        co_await WaitFrame{};
    }
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await WaitFrame{};
    co_await WaitFrame{};
    log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log) {
    co_await Child(log);
    log->push_back("parent after child");
}

// The Completion comes in by value, so the test depends on its own copy and this one sharing their
// state.
Routine AwaitFlag(Completion flag, bool* done) {
    co_await flag;
    *done = true;
}

Routine AwaitPredicate(const int* value, int* resumedAt) {
    // The lambda holds the pointer, not the number, so each check reads the caller's current
    // value.
    co_await WaitUntil{[value] { return *value >= 3; }};
    *resumedAt = *value;
}

// Has no engine base class: offering IsDone() is enough for a routine to await it.
struct FakeRequest {
    bool done = false;
    bool IsDone() const { return done; }
};

Routine AwaitRequest(const FakeRequest* request, bool* resumed) {
    co_await *request;
    *resumed = true;
}

Routine AwaitHandle(RoutineHandle other, bool* done) {
    co_await other;
    *done = true;
}

Routine Throws() {
    // Waits first so that the exception is thrown from inside the frame loop and not from
    // StartCoroutine.
    co_await WaitFrame{};
    throw std::runtime_error("boom");
}

Routine StopsItself(Host* host, RoutineHandle* self, int* after) {
    // The handle behind self is assigned only after StartCoroutine returns, and the body runs at
    // once up to its first wait. Without this wait it would stop an empty handle.
    co_await WaitFrame{};
    host->StopCoroutine(*self);
    co_await WaitFrame{};
    ++*after;
}

}  // namespace

TEST(Routine, WaitsUnderTheFrameClock) {
    World world;
    Frames frames;
    auto* host = Node::Create("h")->AddComponent<Host>();
    std::vector<std::string> log;
    RoutineHandle h = host->StartCoroutine(Trace(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // runs at once up to its first wait
    frames.Run();
    EXPECT_EQ(log.back(), "frame");
    // The 0.25 s wait began at 0.1. At 0.3 just 0.2 s have passed; the next frame, at 0.4, is the
    // first past the limit.
    frames.Run(2);  // 0.2 s after the wait began: not yet
    EXPECT_EQ(log.back(), "frame");
    frames.Run();  // 0.3 s
    EXPECT_EQ(log.back(), "seconds");
    EXPECT_TRUE(h.IsRunning());
    frames.Run();  // a zero wait still waits one frame
    EXPECT_EQ(log.back(), "zero");
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routine, ShortWaitTakesOneFrameEvenWhenFramesAreLong) {
    World world;
    Frames frames;
    // One step is longer than the 0.25 s wait, yet each frame still ends a single wait, so time
    // left over does not carry a routine through the next one.
    frames.step = 1.0;
    auto* host = Node::Create("h")->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartCoroutine(Trace(&log));
    frames.Run();
    EXPECT_EQ(log.back(), "frame");
    frames.Run();
    EXPECT_EQ(log.back(), "seconds");
    frames.Run();
    EXPECT_EQ(log.back(), "zero");
}

TEST(Routine, WaitsOnPredicateCompletionAndOtherRoutines) {
    World world;
    Frames frames;
    auto* host = Node::Create("h")->AddComponent<Host>();
    Completion flag;
    bool flagDone = false;
    int value = 0;
    int resumedAt = -1;
    std::vector<std::string> log;
    host->StartCoroutine(AwaitFlag(flag, &flagDone));
    host->StartCoroutine(AwaitPredicate(&value, &resumedAt));
    RoutineHandle parent = host->StartCoroutine(Parent(&log));
    bool parentAwaited = false;
    // Waits on a routine that the host runs separately, unlike Parent, which starts its child by
    // awaiting it.
    host->StartCoroutine(AwaitHandle(parent, &parentAwaited));
    FakeRequest request;
    bool requestSeen = false;
    host->StartCoroutine(AwaitRequest(&request, &requestSeen));

    for (int i = 0; i < 5; ++i) {
        // Raised before the frame, so the third pass is the first to satisfy the predicate. The
        // value goes on to 5, so resumedAt being 3 shows that the routine resumed in that same
        // frame.
        ++value;
        frames.Run();
    }
    EXPECT_FALSE(flagDone);
    EXPECT_FALSE(requestSeen);
    EXPECT_EQ(resumedAt, 3);
    flag.Complete();
    request.done = true;
    frames.Run();
    EXPECT_TRUE(flagDone);
    EXPECT_TRUE(requestSeen);
    EXPECT_EQ(log, (std::vector<std::string>{"child start", "child end", "parent after child"}));
    EXPECT_TRUE(parentAwaited);
}

TEST(Routine, StopOneStopAllAndHostDestroyFreeTheFrame) {
    World world;
    Frames frames;
    Node* n = Node::Create("h");
    auto* host = n->AddComponent<Host>();
    bool d1 = false, d2 = false, d3 = false;
    int t1 = 0, t2 = 0, t3 = 0;
    RoutineHandle r1 = host->StartCoroutine(Forever(&d1, &t1));
    host->StartCoroutine(Forever(&d2, &t2));
    frames.Run(2);
    // One tick from the start plus one for each of the two frames.
    EXPECT_EQ(t1, 3);

    // Stopping destroys the coroutine's frame within the call, so d1 is set before another frame
    // runs.
    host->StopCoroutine(r1);
    EXPECT_TRUE(d1);
    EXPECT_FALSE(r1.IsRunning());
    // Reaches the second routine as well, whose handle was not kept.
    host->StopAllCoroutines();
    EXPECT_TRUE(d2);
    frames.Run();
    EXPECT_EQ(t1, 3);
    EXPECT_EQ(t2, 3);

    host->StartCoroutine(Forever(&d3, &t3));
    Node::Destroy(n);
    EXPECT_FALSE(d3);  // the host lives until the end of the frame
    frames.Run();
    EXPECT_TRUE(d3);
    // Guards against entries left behind in the engine's bookkeeping after the frames themselves
    // are gone.
    EXPECT_EQ(Engine::Current().routines().runningCount(), 0u);
}

TEST(Routine, DeactivatingTheHostNodeStopsButDisablingTheComponentDoesNot) {
    World world;
    Frames frames;
    Node* n = Node::Create("h");
    auto* host = n->AddComponent<Host>();
    bool d = false;
    int ticks = 0;
    host->StartCoroutine(Forever(&d, &ticks));
    // Disabling the component leaves the routine running, so the tick count reaches 2.
    // Deactivating the node ends it inside the SetActive call.
    host->SetEnabled(false);
    frames.Run();
    EXPECT_EQ(ticks, 2);
    n->SetActive(false);
    EXPECT_TRUE(d);
    EXPECT_FALSE(host->StartCoroutine(Forever(&d, &ticks)));  // refused on an inactive node
}

TEST(Routine, ExceptionEndsOnlyThatRoutineAndSelfStopIsSafe) {
    World world;
    Frames frames;
    auto* host = Node::Create("h")->AddComponent<Host>();
    RoutineHandle bad = host->StartCoroutine(Throws());
    bool d = false;
    int ticks = 0;
    host->StartCoroutine(Forever(&d, &ticks));
    // Declared ahead of the call because the routine receives its address; it is filled when
    // StartCoroutine returns.
    RoutineHandle self;
    int after = 0;
    self = host->StartCoroutine(StopsItself(host, &self, &after));
    frames.Run(3);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(after, 0);
    // One tick at the start plus three frames: neither the exception nor the self-stop in the
    // first frame disturbed this routine.
    EXPECT_EQ(ticks, 4);
}

TEST(Routine, WorldTeardownDestroysSuspendedFrames) {
    // Declared outside the World's block because the Sentinel writes to it while the World is
    // being torn down.
    bool d = false;
    int ticks = 0;
    {
        World world;
        Frames frames;
        Node::Create("h")->AddComponent<Host>()->StartCoroutine(Forever(&d, &ticks));
        frames.Run();
    }
    EXPECT_TRUE(d);
}
