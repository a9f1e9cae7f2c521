#pragma once
// A tween made of other tweens and callbacks placed on one timeline. A tween put into a
// sequence leaves the manager's list and is driven only by the sequence. Sequences loop like
// any tween; incremental loops of a sequence replay it like restart. Give a part its delay and
// loops before adding it: its place on the timeline is fixed when it is added.

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

class Sequence final : public Tween {
public:
    // Not registered with a manager; see TweenManager::NewSequence.
    static std::shared_ptr<Sequence> Create();

    // After everything so far.
    Sequence& Append(const TweenPtr& tween);
    // At the same time as the last appended, inserted or joined tween.
    Sequence& Join(const TweenPtr& tween);
    // At an absolute time on the timeline (which grows if needed).
    Sequence& Insert(double at, const TweenPtr& tween);
    Sequence& AppendCallback(Action callback);
    Sequence& InsertCallback(double at, Action callback);
    Sequence& AppendInterval(double seconds);
    // Shifts everything later by seconds.
    Sequence& PrependInterval(double seconds);

protected:
    double LoopLength() const override { return m_length; }
    void Apply(double playhead, double prevPlayhead, bool inclusiveStart, int loopIndex) override;

private:
    Sequence() = default;

    struct Entry {
        double start = 0.0;
        TweenPtr tween;   // either a tween...
        Action callback;  // ...or a callback at start
    };

    void Place(double at, Entry entry);

    std::vector<Entry> m_entries;  // ordered by start; equal starts keep insertion order
    double m_length = 0.0;
    double m_lastStart = 0.0;
};

}  // namespace engine::tween
