#pragma once
// Base of every tween: a timeline of an optional delay followed by one or more loops of a fixed
// length. The position on that timeline is absolute, so stepping by small or large amounts gives
// the same values, and a step hands back the time left over after the end.

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/tween/Easing.h"

namespace engine::tween {

enum class LoopType : std::uint8_t {
    Restart,      // every loop plays from the start again
    Yoyo,         // odd loops play backwards
    Incremental,  // every loop continues from where the last one ended
};

inline constexpr int kInfiniteLoops = -1;

class Sequence;
class TweenManager;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(double seconds);
    // loops < 0 (kInfiniteLoops) repeats forever; 0 counts as 1. Inside a sequence an infinite
    // tween plays once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The identity used by TweenManager::Kill(target); usually the animated object.
    Tween& SetTarget(const void* target);
    // Once this returns false the tween is killed without completing (its target is gone).
    Tween& SetLink(Delegate<bool()> alive);

    Tween& OnStart(Action action);         // first time the delay has passed
    Tween& OnUpdate(Action action);        // after every step that changed the values
    Tween& OnStepComplete(Action action);  // at the end of every loop
    Tween& OnComplete(Action action);      // at the end of the last loop
    Tween& OnKill(Action action);          // when it leaves the manager for any reason

    void Pause() { m_playing = false; }
    void Play() { m_playing = true; }
    bool IsPlaying() const { return m_playing && IsActive(); }
    bool IsActive() const { return !m_killed; }
    bool IsComplete() const { return m_complete; }
    bool IsInSequence() const { return m_parent != nullptr; }

    // Jumps to the end (firing the completion callbacks) and then kills. An infinite tween is
    // only killed.
    void Complete();
    // Stops the tween where it is; with complete set it first jumps to the end.
    void Kill(bool complete = false);

    // Advances by dt seconds and returns the time left over past the end (0 while running).
    double Step(double dt);
    // Jumps to an absolute position (delay included).
    void Goto(double position);

    const void* Target() const { return m_target; }
    Ease GetEase() const { return m_ease; }
    double Delay() const { return m_delay; }
    int Loops() const { return m_loops; }
    LoopType GetLoopType() const { return m_loopType; }
    double Position() const { return m_position; }
    int CompletedLoops() const { return m_completedLoops; }
    // One loop, without the delay.
    double LoopDuration() const { return LoopLength(); }
    // Delay plus all loops; infinity for infinite loops.
    double FullDuration() const;

protected:
    Tween() = default;

    virtual double LoopLength() const = 0;
    // Called once, when the delay first passes: "to" tweens read their start values here.
    virtual void OnFirstPlay() {}
    // Shows the state at playhead (seconds into one loop, already mirrored for yoyo) of loop
    // loopIndex. prevPlayhead is where the last call in this loop left off; inclusiveStart says
    // whether a point exactly at prevPlayhead still counts as crossed (a fresh loop).
    virtual void Apply(double playhead, double prevPlayhead, bool inclusiveStart,
                       int loopIndex) = 0;
    // An unreachable target makes the tween inert and killed.
    bool CheckLink();

private:
    friend class Sequence;
    friend class TweenManager;

    void Fire(const Action& action);
    // Back to the start state, so the next forward step plays it afresh (a parent's restart).
    void Rewind();
    void RunLoops(double from, double to, bool fresh);
    double Playhead(int loop, double local) const;
    int EffectiveLoops() const;

    Ease m_ease = Ease::OutQuad;
    double m_delay = 0.0;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    const void* m_target = nullptr;
    Delegate<bool()> m_alive;

    Action m_onStart;
    Action m_onUpdate;
    Action m_onStepComplete;
    Action m_onComplete;
    Action m_onKill;

    double m_position = 0.0;
    int m_completedLoops = 0;
    bool m_started = false;
    bool m_complete = false;
    bool m_killed = false;
    bool m_playing = true;
    bool m_killNotified = false;
    bool m_fromStart = false;  // rewound: the next forward step starts a fresh loop 0
    Sequence* m_parent = nullptr;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine::tween
