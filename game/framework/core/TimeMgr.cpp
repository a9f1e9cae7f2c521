/*
 * Runs callbacks after a delay, once or repeatedly, driven by the fixed update step. AddTask puts
 * tasks in one list, Tick counts each one down and calls those that are due, and finished one-shot
 * tasks are swept out at the end of the tick. Callers name a task by its callback when they pause,
 * resume or remove it. Callbacks may change the list or even destroy the manager while Tick is
 * running, which shapes most of its checks.
 */
#include "game/framework/core/TimeMgr.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"

namespace {
// A countdown summed from steps of 0.02 s lands a hair above zero where it should be zero.
constexpr double kDueTolerance = 1e-6;
}  // namespace

// The delay is kept twice: _timeDelay is counted down, _timeDelayOnly keeps the full length to
// restart a repeating task.
TimeMgr::TimeTask::TimeTask(float timeDelay, bool repeat, engine::Action timeTaskCallBack,
                            bool executeNow)
    : _timeDelay(timeDelay),
      _timeDelayOnly(timeDelay),
      _repeat(repeat),
      _timeTaskCallBack(std::move(timeTaskCallBack)),
      _executeNow(executeNow) {}

// Without a repeat argument the task repeats.
TimeMgr::TimeTask::TimeTask(float timeDelay, engine::Action timeTaskCallBack, bool executeNow)
    : TimeTask(timeDelay, true, std::move(timeTaskCallBack), executeNow) {}

TimeMgr::TimeMgr()
    : taskList(std::make_unique<std::vector<TaskPtr>>()),
      willRemove(std::make_unique<std::vector<TaskPtr>>()) {}

void TimeMgr::Awake() {
    engine::Node::DontDestroyOnLoad(node());
}

void TimeMgr::FixedUpdate() {
    Tick(engine::Time::Current().fixedDeltaTime);
}

// The null pointers left behind are the mark that the other methods test, so calls arriving after
// destruction do nothing and a running Tick stops.
void TimeMgr::OnDestroy() {
    if (taskList) {
        taskList->clear();
    }
    if (willRemove) {
        willRemove->clear();
    }
    taskList.reset();
    willRemove.reset();
}

void TimeMgr::AddTask(float timeDelay, bool repeat, engine::Action timeTaskCallback,
                      bool excuteNow) {
    AddTask(std::make_shared<TimeTask>(timeDelay, repeat, std::move(timeTaskCallback), excuteNow));
}

void TimeMgr::AddTask(TaskPtr taskToAdd) {
    if (!taskToAdd || !taskList) {
        return;
    }
    // The same task object is listed at most once; otherwise it would be counted down twice per
    // tick. Two separate objects with an equal callback are both accepted.
    if (std::find(taskList->begin(), taskList->end(), taskToAdd) != taskList->end()) {
        return;
    }
    taskList->push_back(taskToAdd);
    // Runs after the task is listed, so the callback can already find or remove it. The normal
    // countdown still follows.
    if (taskToAdd->executeNow()) {
        Tools::Notify(taskToAdd->timeTaskCallBack());
    }
}

TimeMgr::TaskPtr TimeMgr::FindTask(const engine::Action& action) const {
    if (!taskList || taskList->empty() || !action) {
        return nullptr;
    }
    // With equal callbacks the earliest added task wins, so remove, pause and resume act on that
    // one alone.
    for (const TaskPtr& task : *taskList) {
        if (task->timeTaskCallBack() == action) {
            return task;
        }
    }
    return nullptr;
}

bool TimeMgr::ContainsTask(const engine::Action& action) const {
    return FindTask(action) != nullptr;
}

bool TimeMgr::RemoveTask(const engine::Action& taskToRemove) {
    TaskPtr task = FindTask(taskToRemove);
    if (!task) {
        return false;
    }
    // A task was found, so taskList cannot be null here.
    taskList->erase(std::find(taskList->begin(), taskList->end(), task));
    return true;
}

bool TimeMgr::PauseTask(const engine::Action& taskToRemove) {
    // No manager state, no tasks or an empty action returns false silently; only a miss among
    // existing tasks is logged.
    if (!taskList || taskList->empty() || !taskToRemove) {
        return false;
    }
    if (TaskPtr task = FindTask(taskToRemove)) {
        task->SetPause(true);
        return true;
    }
    GameLog::Current().Error("没有找到该任务，暂停失败");
    return false;
}

bool TimeMgr::ResumeTask(const engine::Action& taskToRemove) {
    if (!taskList || taskList->empty() || !taskToRemove) {
        return false;
    }
    if (TaskPtr task = FindTask(taskToRemove)) {
        task->SetPause(false);
        return true;
    }
    GameLog::Current().Error("没有找到该任务，继续失败");
    return false;
}

void TimeMgr::ClearAllTask() {
    if (taskList) {
        taskList->clear();
    }
}

void TimeMgr::Tick(double d) {
    if (!taskList) {
        return;
    }
    willRemove->clear();
    // The length is read again before every step: tasks added by a handler run in this tick.
    for (std::size_t i = 0; taskList && i < taskList->size(); ++i) {
        TaskPtr task = (*taskList)[i];  // a copy: a handler may clear the list
        // A paused task keeps its remaining time and goes on from there once resumed.
        if (task->pause()) {
            continue;
        }
        task->SetTimeDelay(task->timeDelay() - d);
        // The tolerance makes a remainder such as 0.0000004 count as due now instead of one step
        // later.
        if (task->timeDelay() <= kDueTolerance) {
            Tools::Notify(task->timeTaskCallBack());
            if (task->repeat()) {
                // With steps of 0.02, a delay of 0.05 goes 0.03, 0.01, -0.01, fires on the third
                // step and starts again from 0.05, so it repeats about every 0.06 s.
                task->SetTimeDelay(task->timeDelayOnly());  // overshoot is dropped
            } else if (willRemove) {
                // Erasing here would shift the indexes of the running loop, so the task stays
                // listed until the sweep below.
                willRemove->push_back(task);
            }
        }
    }
    if (!taskList || !willRemove) {
        return;  // a handler destroyed the manager
    }
    if (!willRemove->empty()) {
        // By identity; a task object is listed at most once, so one sweep removes them all.
        std::vector<const TimeTask*> gone;
        gone.reserve(willRemove->size());
        for (const TaskPtr& task : *willRemove) {
            gone.push_back(task.get());
        }
        // binary_search needs sorted input. The raw pointers stay valid because willRemove still
        // shares ownership of the tasks.
        std::sort(gone.begin(), gone.end());
        taskList->erase(std::remove_if(taskList->begin(), taskList->end(),
                                       [&gone](const TaskPtr& task) {
                                           return std::binary_search(gone.begin(), gone.end(),
                                                                     task.get());
                                       }),
                        taskList->end());
    }
    // Gives up the last references held here, so finished tasks and their callbacks do not linger
    // until the next tick.
    willRemove->clear();
}
