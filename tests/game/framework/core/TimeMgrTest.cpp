/*
 * Runs the timer manager through simulated time in a headless host and checks when its tasks fire,
 * how they are matched by handler and what is logged. Each test queues handlers with AddTask, then
 * moves time with host.Advance or calls Tick directly for a single step. Results are read from
 * listener counters, the manager's task list and the captured log. The expected counts rest on a
 * fixed step of 0.02 s, and the tests count on starting with an empty task list.
 */
#include "game/framework/core/TimeMgr.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/framework/utils/Log.h"
#include "platform/headless/HeadlessHost.h"

using engine::Action;
using engine::Engine;
using engine::Node;
using engine::World;

namespace {

struct Listener {
    int fired = 0;
    std::vector<double> firedAt;
    void OnFire() {
        ++fired;
        firedAt.push_back(engine::Time::Current().fixedTime);
    }
    void OnOther() { ++fired; }
    void Throw() { throw std::runtime_error("bad handler"); }
};

// A World with a headless host and a quiet log that the test can read.
class TimeMgrTest : public ::testing::Test {
protected:
    TimeMgrTest() {
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
    }
    // Members are built in this order, so the World and the host exist before Instance() is asked
    // for the manager, and both are destroyed after everything below them.
    World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    LogCapture log;
    TimeMgr& timers = *TimeMgr::Instance();
    Listener a;
    Listener b;
    Action fireA = Action::Bind<&Listener::OnFire>(&a);
};

}  // namespace

TEST_F(TimeMgrTest, RepeatingTaskFiresOncePerIntervalWithoutCarry) {
    timers.AddTask(1.0f, true, fireA);
    host.Advance(5.0);
    EXPECT_EQ(a.fired, 5);
    // An interval that is not a whole number of steps: 0.03 s fires every second step,
    // because the overshoot of each firing is dropped.
    timers.ClearAllTask();
    a.fired = 0;
    timers.AddTask(0.03f, true, fireA);
    // One second is 50 steps. Two steps cover 0.04 s and the extra 0.01 s is lost, so the count is
    // 50 / 2 = 25, not 1.0 / 0.03 = 33.
    host.Advance(1.0);
    EXPECT_EQ(a.fired, 25);
}

TEST_F(TimeMgrTest, OneShotFiresOnceAndLeavesTheList) {
    timers.AddTask(0.5f, false, fireA);
    // 24 steps leave 0.02 s of the 0.5 s delay, so the next single step is the one that must fire.
    host.Advance(0.48);
    EXPECT_EQ(a.fired, 0);
    host.Advance(0.02);
    EXPECT_EQ(a.fired, 1);
    host.Advance(2.0);
    EXPECT_EQ(a.fired, 1);
    EXPECT_TRUE(timers.tasks()->empty());
}

TEST_F(TimeMgrTest, ZeroDelayFiresOnTheNextTickAndExecuteNowFiresTwice) {
    timers.AddTask(0.0f, false, fireA);
    EXPECT_EQ(a.fired, 0);
    timers.Tick(0.02);
    EXPECT_EQ(a.fired, 1);

    a.fired = 0;
    timers.AddTask(0.1f, false, fireA, true);
    EXPECT_EQ(a.fired, 1);  // at once
    host.Advance(1.0);
    EXPECT_EQ(a.fired, 2);  // and when the delay ran out
}

TEST_F(TimeMgrTest, PauseKeepsRemainingTime) {
    timers.AddTask(1.0f, false, fireA);
    host.Advance(0.6);
    EXPECT_TRUE(timers.PauseTask(Action::Bind<&Listener::OnFire>(&a)));
    host.Advance(5.0);
    EXPECT_EQ(a.fired, 0);
    // 0.6 s had run before the pause, and the 5 s spent paused take nothing from the 0.4 s left.
    // Once resumed, 0.38 s still leaves one step to go.
    EXPECT_NEAR(timers.tasks()->front()->timeDelay(), 0.4, 1e-6);
    EXPECT_TRUE(timers.ResumeTask(fireA));
    host.Advance(0.38);
    EXPECT_EQ(a.fired, 0);
    host.Advance(0.02);
    EXPECT_EQ(a.fired, 1);
}

TEST_F(TimeMgrTest, TaskAddedByAHandlerCountsDownInTheSameTick) {
    struct Adder {
        TimeMgr* timers;
        Listener* target;
        void Add() { timers->AddTask(0.02f, false, Action::Bind<&Listener::OnFire>(target)); }
    } adder{&timers, &b};
    timers.AddTask(0.02f, false, Action::Bind<&Adder::Add>(&adder));
    // A single Tick has to reach both tasks: the first handler appends the second during the pass,
    // and the same 0.02 s then uses up the new task's whole delay.
    timers.Tick(0.02);
    EXPECT_EQ(b.fired, 1);
    EXPECT_TRUE(timers.tasks()->empty());
}

TEST_F(TimeMgrTest, HandlersCompareByTargetAndMethod) {
    timers.AddTask(1.0f, true, Action::Bind<&Listener::OnFire>(&a));
    timers.AddTask(1.0f, true, Action::Bind<&Listener::OnFire>(&a));
    timers.AddTask(1.0f, true, Action::Bind<&Listener::OnOther>(&a));
    EXPECT_TRUE(timers.ContainsTask(Action::Bind<&Listener::OnFire>(&a)));
    EXPECT_FALSE(timers.ContainsTask(Action::Bind<&Listener::OnFire>(&b)));
    EXPECT_FALSE(timers.ContainsTask(Action{}));
    // Equal handlers made twice are two tasks; removal takes the first one.
    EXPECT_TRUE(timers.RemoveTask(Action::Bind<&Listener::OnFire>(&a)));
    EXPECT_TRUE(timers.ContainsTask(fireA));
    EXPECT_TRUE(timers.RemoveTask(fireA));
    EXPECT_FALSE(timers.RemoveTask(fireA));
    // Only the OnOther task is left of the three: two removals took the OnFire tasks and the last
    // one found nothing.
    EXPECT_EQ(timers.tasks()->size(), 1u);

    // The very same task object is listed once.
    auto task = std::make_shared<TimeMgr::TimeTask>(1.0f, fireA);
    timers.AddTask(task);
    timers.AddTask(task);
    timers.AddTask(TimeMgr::TaskPtr{});
    EXPECT_EQ(timers.tasks()->size(), 2u);
    EXPECT_TRUE(task->repeat());
}

TEST_F(TimeMgrTest, PauseAndResumeFailures) {
    EXPECT_FALSE(timers.PauseTask(fireA));  // empty list: silent
    EXPECT_FALSE(timers.ResumeTask(fireA));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    timers.AddTask(1.0f, true, Action::Bind<&Listener::OnOther>(&b));
    EXPECT_FALSE(timers.PauseTask(Action{}));  // empty handler: silent
    EXPECT_FALSE(timers.PauseTask(fireA));
    EXPECT_FALSE(timers.ResumeTask(fireA));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"没有找到该任务，暂停失败", "没有找到该任务，继续失败"}));
}

TEST_F(TimeMgrTest, ThrowingHandlerIsLoggedAndTheTickGoesOn) {
    timers.AddTask(0.02f, false, Action::Bind<&Listener::Throw>(&b));
    timers.AddTask(0.02f, false, fireA);
    // The throwing task was added first, so the second fires only if the exception is caught per
    // handler. The failed one-shot still leaves the list.
    timers.Tick(0.02);
    EXPECT_EQ(a.fired, 1);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"action通知异常-->bad handler"}));
    EXPECT_TRUE(timers.tasks()->empty());
}

TEST_F(TimeMgrTest, PersistsAcrossScenesAndStopsWhenDestroyed) {
    EXPECT_TRUE(timers.node()->IsPersistent());
    EXPECT_EQ(timers.node()->name(), "TimeMgr");
    timers.AddTask(0.1f, true, fireA);
    Node::Destroy(timers.node());
    host.Advance(1.0);
    EXPECT_EQ(a.fired, 0);  // destroyed at the end of the first frame, before it ever fired
    EXPECT_FALSE(TimeMgr::Destory());  // its own OnDestroy leaves the flag alone
}

TEST_F(TimeMgrTest, LongCountdownsStayOnTheStep) {
    timers.AddTask(600.0f, false, fireA);
    // 600 s are 30,000 steps, and this runs 29,999 of them. Rounding errors in the countdown must
    // stay below one step in total, or the task would fire early or late.
    host.Advance(599.98);
    EXPECT_EQ(a.fired, 0);
    host.Advance(0.02);
    EXPECT_EQ(a.fired, 1);
}
