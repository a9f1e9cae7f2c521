#pragma once
// Feeds touches to a set of recognisers and referees them: two recognisers may run at the same
// time only when that pair was allowed. Otherwise one that is running keeps the others from
// beginning, and one that begins fails the others that were still possible.

#include <utility>
#include <vector>

#include "engine/input/GestureConstants.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Touch.h"

namespace engine::input {

class GestureHost {
public:
    GestureHost() = default;
    GestureHost(const GestureHost&) = delete;
    GestureHost& operator=(const GestureHost&) = delete;
    ~GestureHost();

    // Recognisers are not owned; one leaves its host when destroyed.
    void Add(GestureRecognizer& recognizer);
    void Remove(GestureRecognizer* recognizer);
    const std::vector<GestureRecognizer*>& recognizers() const { return m_recognizers; }

    void AllowSimultaneous(const GestureRecognizer& a, const GestureRecognizer& b,
                           bool allow = true);
    bool CanRunTogether(const GestureRecognizer& a, const GestureRecognizer& b) const;

    void ProcessTouch(const Touch& touch);
    // A wheel turn, for the recognisers that take one (a pinch zooms by it).
    void ProcessWheel(const Wheel& wheel);
    void Update(double now);
    // One frame: every touch in order, then the update.
    void ProcessFrame(const std::vector<Touch>& touches, double now);

    // Pixels per inch for the recognisers' thresholds; 0 or less means kDefaultDpi.
    void SetDpi(float dpi);
    float dpi() const { return m_dpi; }

    // An inactive host ignores touches; going inactive ends running gestures and resets all.
    void SetActive(bool active);
    bool active() const { return m_active; }

private:
    friend class GestureRecognizer;

    bool RequestBegin(GestureRecognizer& starting);
    bool Contains(const GestureRecognizer* recognizer) const;

    std::vector<GestureRecognizer*> m_recognizers;
    std::vector<std::pair<const GestureRecognizer*, const GestureRecognizer*>> m_pairs;
    float m_dpi = kDefaultDpi;
    bool m_active = true;
};

}  // namespace engine::input
