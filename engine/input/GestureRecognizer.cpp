/*
 * Tracks fingers and their centre, and drives the state machine that concrete gestures steer
 * through virtual hooks. ProcessTouch adds and removes fingers at once but only records movement;
 * the next Update, or the lift of a finger, passes it on as one OnMoved. The hooks answer with
 * BeginOrExecute, End or Fail, which set the delta before SetState calls the callback. A hook can
 * finish the gesture, so the state is read again before the next hook runs.
 */
#include "engine/input/GestureRecognizer.h"

#include <algorithm>

#include "engine/input/GestureConstants.h"
#include "engine/input/GestureHost.h"

namespace engine::input {

const char* GestureStateName(GestureState state) {
    switch (state) {
        case GestureState::Possible:
            return "Possible";
        case GestureState::Began:
            return "Began";
        case GestureState::Executing:
            return "Executing";
        case GestureState::Ended:
            return "Ended";
        case GestureState::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enumerators, since each named state returns above.
    return "Unknown";
}

GestureRecognizer::GestureRecognizer(int minTouches, int maxTouches) {
    SetTouchRange(minTouches, maxTouches);
}

GestureRecognizer::~GestureRecognizer() {
    if (m_host) {
        m_host->Remove(this);
    }
}

// Keeps 1 <= minimum <= maximum by raising whatever is too low: (0, 0) becomes 1..1 and (3, 2)
// becomes 3..3. The minimum is only stored here; gestures that need it compare it with touches()
// themselves.
void GestureRecognizer::SetTouchRange(int minimum, int maximum) {
    m_minTouches = std::max(1, minimum);
    m_maxTouches = std::max(m_minTouches, maximum);
}

void GestureRecognizer::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    // A running gesture reports Ended before the silent Reset, so a callback that saw Began also
    // sees the finish.
    if (!enabled && IsRunning()) {
        End();
    }
    m_enabled = enabled;
    Reset();
}

float GestureRecognizer::dpi() const {
    return m_host ? m_host->dpi() : kDefaultDpi;
}

// The focus is left as it was, so focus() still gives the last centre after a reset.
void GestureRecognizer::Reset() {
    m_touches.clear();
    m_state = GestureState::Possible;
    m_moved = false;
    m_delta = {};
}

const GestureRecognizer::TrackedTouch* GestureRecognizer::FindTouch(int id) const {
    for (const TrackedTouch& t : m_touches) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}

Vector2 GestureRecognizer::Centroid() const {
    // With no fingers there is nothing to average (and a division by zero to avoid), so the last
    // centre stands.
    if (m_touches.empty()) {
        return m_focus;
    }
    Vector2 sum;
    for (const TrackedTouch& t : m_touches) {
        sum += t.position;
    }
    return sum / static_cast<float>(m_touches.size());
}

void GestureRecognizer::RebaseFocus() {
    m_reportedFocus = m_focus;
}

void GestureRecognizer::SetFocusPoint(Vector2 point) {
    m_focus = point;
    m_reportedFocus = point;
}

void GestureRecognizer::ProcessWheel(const Wheel& wheel) {
    if (m_enabled) {
        OnWheel(wheel);
    }
}

namespace {

// Takes the new position and time of a finger the recognizer tracks and returns its record;
// null for a finger it does not track. `moved` is set when the position changed.
GestureRecognizer::TrackedTouch* Follow(std::vector<GestureRecognizer::TrackedTouch>& touches,
                                        const Touch& touch, bool& moved) {
    auto it =
        std::find_if(touches.begin(), touches.end(),
                     [&](const GestureRecognizer::TrackedTouch& t) { return t.id == touch.id; });
    if (it == touches.end()) {
        return nullptr;
    }
    // Only ever set here, so one real move among several events stays noted until the caller
    // clears the flag. A stationary touch refreshes the time alone.
    if (!(it->position == touch.position)) {
        moved = true;
    }
    it->position = touch.position;
    it->time = touch.time;
    return &*it;
}

}  // namespace

void GestureRecognizer::ProcessTouch(const Touch& touch) {
    if (!m_enabled) {
        return;
    }
    const bool tracking = m_state == GestureState::Possible || IsRunning();
    switch (touch.phase) {
        case TouchPhase::Began: {
            if (m_touches.empty() && !tracking) {
                // Assigned without SetState, because the Possible report comes further down, once
                // the finger is in touches() and the focus is set.
                m_state = GestureState::Possible;  // a fresh gesture after the last one
            } else if (!tracking) {
                return;  // finished or failed: ignore fingers until all have lifted
            }
            if (FindTouch(touch.id)) {
                return;
            }
            // With a maximum of 1, a second finger fails a gesture that is still Possible but is
            // merely ignored by one that has begun.
            if (static_cast<int>(m_touches.size()) >= m_maxTouches) {
                if (m_state == GestureState::Possible) {
                    Fail();  // too many fingers for this gesture
                }
                return;  // a running gesture keeps the fingers it has
            }
            const bool first = m_touches.empty();
            m_touches.push_back({touch.id, touch.position, touch.position, touch.time, touch.time});
            m_focus = Centroid();
            // Without this the jump of the centre would count as movement: a finger at x = 0
            // joined by one at x = 100 shifts the centre to 50 though nothing moved.
            RebaseFocus();
            if (first) {
                m_delta = {};
                Report();  // Possible: a new gesture may start here
            }
            OnTouchCountChanged(touch.time);
            return;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            Follow(m_touches, touch, m_moved);
            return;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            const TrackedTouch* tracked = Follow(m_touches, touch, m_moved);
            if (tracked == nullptr) {
                return;
            }
            // The last movement counts before the finger goes.
            if (m_moved) {
                m_moved = false;
                m_focus = Centroid();
                if (tracking) {
                    OnMoved(touch.time);
                }
            }
            const TrackedTouch ended = *tracked;
            // Read again because OnMoved may just have ended or failed the gesture, as when a
            // tap's last movement goes too far.
            const bool stillTracking = m_state == GestureState::Possible || IsRunning();
            if (stillTracking) {
                OnTouchEnded(ended, touch.phase == TouchPhase::Canceled, touch.time);
            }
            // Removed only after OnTouchEnded, so that hook still counts the lifting finger. When
            // the last finger goes, the focus stays at the release point.
            std::erase_if(m_touches, [&](const TrackedTouch& t) { return t.id == ended.id; });
            if (!m_touches.empty()) {
                m_focus = Centroid();
                RebaseFocus();
                if (m_state == GestureState::Possible || IsRunning()) {
                    OnTouchCountChanged(touch.time);
                }
            }
            return;
        }
    }
}

void GestureRecognizer::Update(double now) {
    if (!m_enabled) {
        return;
    }
    const bool tracking = m_state == GestureState::Possible || IsRunning();
    // Several moves within a frame arrive here as one. The flag is cleared even for a finished
    // gesture, so old movement cannot leak into a later one.
    if (m_moved) {
        m_moved = false;
        m_focus = Centroid();
        if (tracking) {
            OnMoved(now);
        }
    }
    // OnUpdate is never called without a finger, which lets gestures read touches().front() there.
    if (!m_touches.empty() && (m_state == GestureState::Possible || IsRunning())) {
        OnUpdate(now);
    }
}

// Without a host nothing can refuse. A refusal is final for these fingers: the recogniser is
// Failed until a new touch arrives after all have lifted.
bool GestureRecognizer::TryBegin() {
    if (m_host && !m_host->RequestBegin(*this)) {
        Fail();
        return false;
    }
    return true;
}

void GestureRecognizer::BeginOrExecute() {
    GestureState next;
    if (m_state == GestureState::Possible) {
        if (!TryBegin()) {
            return;
        }
        next = GestureState::Began;
    } else if (IsRunning()) {
        next = GestureState::Executing;
    } else {
        return;
    }
    // Movement since the previous report: with 100 reported and the focus at 130 the delta is 30,
    // and a next focus of 135 gives 5. Began therefore carries the distance covered before the
    // gesture was recognised.
    m_delta = m_focus - m_reportedFocus;
    m_reportedFocus = m_focus;
    SetState(next);
}

// Also works from Possible, which is how a tap goes to Ended without Began. A second call does
// nothing, so the end is reported once.
void GestureRecognizer::End() {
    if (m_state == GestureState::Ended || m_state == GestureState::Failed) {
        return;
    }
    m_delta = m_focus - m_reportedFocus;
    m_reportedFocus = m_focus;
    SetState(GestureState::Ended);
}

void GestureRecognizer::Fail() {
    if (m_state != GestureState::Failed) {
        m_delta = {};
        SetState(GestureState::Failed);
    }
}

// Reports even when the state is unchanged; repeated Executing reports depend on that.
void GestureRecognizer::SetState(GestureState state) {
    m_state = state;
    Report();
}

void GestureRecognizer::Report() {
    if (m_callback) {
        // The callback may reconfigure or even reset this recogniser; nothing runs after it.
        m_callback(*this);
    }
}

}  // namespace engine::input
