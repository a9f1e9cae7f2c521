/*
 * Passes touches, wheel input and time to a set of gesture recognisers and settles which of them
 * may run at once. ProcessFrame is the usual path: it delivers each touch to the recognisers in
 * the order they were added, then updates them with the time. RequestBegin arbitrates a start
 * using the pairs set by AllowSimultaneous. The host holds plain pointers and does not own the
 * recognisers; each one's m_host points back while it is a member.
 */
#include "engine/input/GestureHost.h"

#include <algorithm>

#include "engine/input/GestureConstants.h"

namespace engine::input {

GestureHost::~GestureHost() {
    for (GestureRecognizer* r : m_recognizers) {
        // Recognisers can outlive the host, so their back pointers must not be left dangling.
        r->m_host = nullptr;
    }
}

void GestureHost::Add(GestureRecognizer& recognizer) {
    if (recognizer.m_host == this) {
        return;
    }
    if (recognizer.m_host) {
        // A recogniser belongs to one host at a time; leaving the old one also drops its pairs
        // there.
        recognizer.m_host->Remove(&recognizer);
    }
    recognizer.m_host = this;
    m_recognizers.push_back(&recognizer);
}

void GestureHost::Remove(GestureRecognizer* recognizer) {
    if (!recognizer || recognizer->m_host != this) {
        return;
    }
    recognizer->m_host = nullptr;
    std::erase(m_recognizers, recognizer);
    // Pairs hold bare addresses, so they must go together with the recogniser.
    std::erase_if(m_pairs,
                  [&](const auto& p) { return p.first == recognizer || p.second == recognizer; });
}

// Compares addresses without reading the object, so loops over a snapshot can ask before they
// touch a pointer.
bool GestureHost::Contains(const GestureRecognizer* recognizer) const {
    return std::find(m_recognizers.begin(), m_recognizers.end(), recognizer) != m_recognizers.end();
}

void GestureHost::AllowSimultaneous(const GestureRecognizer& a, const GestureRecognizer& b,
                                    bool allow) {
    const auto same = [&](const auto& p) {
        return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
    };
    // Erasing first, in either order of the two, keeps a repeated allow from storing the pair
    // twice.
    std::erase_if(m_pairs, same);
    if (allow) {
        m_pairs.emplace_back(&a, &b);
    }
}

bool GestureHost::CanRunTogether(const GestureRecognizer& a, const GestureRecognizer& b) const {
    return std::any_of(m_pairs.begin(), m_pairs.end(), [&](const auto& p) {
        return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
    });
}

// Returns whether starting may begin. All running recognisers are checked before any waiting one
// is failed, so a refused request changes nothing. On success, those still Possible that hold
// touches fail unless paired with starting; those without touches stay ready.
bool GestureHost::RequestBegin(GestureRecognizer& starting) {
    for (GestureRecognizer* other : m_recognizers) {
        if (other != &starting && other->enabled() && other->IsRunning() &&
            !CanRunTogether(starting, *other)) {
            return false;
        }
    }
    // Snapshot: a failing recogniser's callback may change the set.
    const std::vector<GestureRecognizer*> others = m_recognizers;
    for (GestureRecognizer* other : others) {
        if (other != &starting && Contains(other) && other->state() == GestureState::Possible &&
            !other->touches().empty() && !CanRunTogether(starting, *other)) {
            other->Fail();
        }
    }
    return true;
}

void GestureHost::ProcessTouch(const Touch& touch) {
    if (!m_active) {
        return;
    }
    // Snapshot: callbacks may add or remove recognisers; removed ones are skipped.
    const std::vector<GestureRecognizer*> current = m_recognizers;
    for (GestureRecognizer* r : current) {
        if (Contains(r)) {
            r->ProcessTouch(touch);
        }
    }
}

void GestureHost::ProcessWheel(const Wheel& wheel) {
    if (!m_active) {
        return;
    }
    const std::vector<GestureRecognizer*> current = m_recognizers;
    for (GestureRecognizer* r : current) {
        if (Contains(r)) {
            r->ProcessWheel(wheel);
        }
    }
}

void GestureHost::Update(double now) {
    if (!m_active) {
        return;
    }
    const std::vector<GestureRecognizer*> current = m_recognizers;
    for (GestureRecognizer* r : current) {
        if (Contains(r)) {
            r->Update(now);
        }
    }
}

void GestureHost::ProcessFrame(const std::vector<Touch>& touches, double now) {
    for (const Touch& touch : touches) {
        ProcessTouch(touch);
    }
    // Runs after the touches so that time checks see this frame's state, and also when there were
    // none.
    Update(now);
}

void GestureHost::SetDpi(float dpi) {
    // Zero, negative and NaN values fall back to the default.
    m_dpi = dpi > 0.0f ? dpi : kDefaultDpi;
}

void GestureHost::SetActive(bool active) {
    if (m_active == active) {
        return;
    }
    // Set before the callbacks below, so input they send in is ignored and a nested call with the
    // same value returns at once.
    m_active = active;
    if (!active) {
        const std::vector<GestureRecognizer*> current = m_recognizers;
        for (GestureRecognizer* r : current) {
            if (Contains(r)) {
                // A running gesture is ended before the reset; the others are only reset.
                if (r->IsRunning()) {
                    r->End();
                }
                r->Reset();
            }
        }
    }
}

}  // namespace engine::input
