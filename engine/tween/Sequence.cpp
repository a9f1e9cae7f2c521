#include "engine/tween/Sequence.h"

#include <algorithm>
#include <utility>

namespace engine::tween {

std::shared_ptr<Sequence> Sequence::Create() {
    auto sequence = std::shared_ptr<Sequence>(new Sequence());
    sequence->SetEase(Ease::Linear);
    return sequence;
}

void Sequence::Place(double at, Entry entry) {
    entry.start = std::max(0.0, at);
    double end = entry.start;
    if (entry.tween) {
        entry.tween->m_parent = this;
        end += entry.tween->FullDuration();
    }
    m_length = std::max(m_length, end);
    const auto pos = std::upper_bound(m_entries.begin(), m_entries.end(), entry.start,
                                      [](double start, const Entry& e) { return start < e.start; });
    m_entries.insert(pos, std::move(entry));
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    if (tween && tween.get() != this) {
        m_lastStart = m_length;
        Place(m_length, Entry{0.0, tween, {}});
    }
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    if (tween && tween.get() != this) {
        Place(m_lastStart, Entry{0.0, tween, {}});
    }
    return *this;
}

Sequence& Sequence::Insert(double at, const TweenPtr& tween) {
    if (tween && tween.get() != this) {
        m_lastStart = std::max(0.0, at);
        Place(at, Entry{0.0, tween, {}});
    }
    return *this;
}

Sequence& Sequence::AppendCallback(Action callback) {
    Place(m_length, Entry{0.0, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::InsertCallback(double at, Action callback) {
    Place(at, Entry{0.0, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    m_length += std::max(0.0, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
    const double shift = std::max(0.0, seconds);
    for (Entry& entry : m_entries) {
        entry.start += shift;
    }
    m_length += shift;
    m_lastStart += shift;
    return *this;
}

void Sequence::Apply(double playhead, double prevPlayhead, bool inclusiveStart, int loopIndex) {
    if (inclusiveStart && loopIndex > 0) {
        // A restarted loop: put every part back to its start, latest first, so that parts
        // animating the same value leave the earliest start state showing.
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if (it->tween) {
                it->tween->Rewind();
            }
        }
    }
    // Parts are visited in time order when playing forward and in reverse order backwards, so
    // the part nearest the playhead writes last.
    const auto visit = [&](Entry& entry, bool forward) {
        if (entry.tween) {
            entry.tween->Goto(playhead - entry.start);
            return;
        }
        const bool crossed = forward ? (entry.start > prevPlayhead ||
                                        (inclusiveStart && entry.start == prevPlayhead)) &&
                                           entry.start <= playhead
                                     : entry.start >= playhead && entry.start < prevPlayhead;
        if (crossed && entry.callback) {
            entry.callback();
        }
    };
    // A callback may add parts; iterate by index over the parts that existed at the start.
    const std::size_t count = m_entries.size();
    if (playhead >= prevPlayhead) {
        for (std::size_t i = 0; i < count && IsActive(); ++i) {
            visit(m_entries[i], true);
        }
    } else {
        for (std::size_t i = count; i-- > 0 && IsActive();) {
            visit(m_entries[i], false);
        }
    }
}

}  // namespace engine::tween
