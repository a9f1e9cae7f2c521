#pragma once
// Delayed and repeating tasks, counted down at the engine's fixed step. Handlers are compared
// by target and method, so a caller stops or tests its task by building an equal handler.

#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "game/framework/core/Singleton.h"

class TimeMgr : public Singleton<TimeMgr> {
public:
    class TimeTask {
    public:
        // A task that fires once (repeat false) or every timeDelay seconds.
        TimeTask(float timeDelay, bool repeat, engine::Action timeTaskCallBack,
                 bool executeNow = false);
        // A repeating task.
        TimeTask(float timeDelay, engine::Action timeTaskCallBack, bool executeNow = false);

        // Seconds left until the next firing. Counted in double: a float loses whole steps
        // over long countdowns.
        double timeDelay() const { return _timeDelay; }
        void SetTimeDelay(double v) { _timeDelay = v; }
        float timeDelayOnly() const { return _timeDelayOnly; }
        void SetTimeDelayOnly(float v) { _timeDelayOnly = v; }
        bool repeat() const { return _repeat; }
        void SetRepeat(bool v) { _repeat = v; }
        const engine::Action& timeTaskCallBack() const { return _timeTaskCallBack; }
        void SetTimeTaskCallBack(engine::Action v) { _timeTaskCallBack = std::move(v); }
        bool pause() const { return _pause; }
        void SetPause(bool v) { _pause = v; }
        bool executeNow() const { return _executeNow; }
        void SetExecuteNow(bool v) { _executeNow = v; }

    private:
        double _timeDelay;
        float _timeDelayOnly;
        bool _repeat;
        engine::Action _timeTaskCallBack;
        bool _pause = false;
        bool _executeNow;
    };
    using TaskPtr = std::shared_ptr<TimeTask>;

    TimeMgr();

    void AddTask(float timeDelay, bool repeat, engine::Action timeTaskCallback,
                 bool excuteNow = false);
    // Ignored when empty or when this very task object is listed already.
    void AddTask(TaskPtr taskToAdd);
    bool ContainsTask(const engine::Action& action) const;
    bool RemoveTask(const engine::Action& taskToRemove);
    bool PauseTask(const engine::Action& taskToRemove);
    bool ResumeTask(const engine::Action& taskToRemove);
    void ClearAllTask();

    // One fixed step of d seconds (the frame loop calls it through FixedUpdate).
    void Tick(double d);

    // The lists; empty pointers once the manager has been destroyed.
    const std::vector<TaskPtr>* tasks() const { return taskList.get(); }

protected:
    void Awake() override;
    void FixedUpdate() override;
    // Empties and drops both lists. Replaces Singleton's handler, so `Destory` stays clear.
    void OnDestroy() override;

private:
    TaskPtr FindTask(const engine::Action& action) const;

    std::unique_ptr<std::vector<TaskPtr>> taskList;
    std::unique_ptr<std::vector<TaskPtr>> willRemove;
};
