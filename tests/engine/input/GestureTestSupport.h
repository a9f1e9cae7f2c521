#pragma once
// Scripted fingers for recogniser tests. The host runs at 100 dpi, so one inch is 100 pixels.

#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine::input::testing {

inline constexpr float kTestDpi = 100.0f;

// What a recogniser reported, in order.
struct Recorder {
    std::vector<GestureState> states;
    std::vector<Vector2> deltas;
    std::vector<Vector2> focuses;

    void On(GestureRecognizer& r) {
        states.push_back(r.state());
        deltas.push_back(r.delta());
        focuses.push_back(r.focus());
    }
    void Watch(GestureRecognizer& r) {
        r.SetCallback(GestureRecognizer::Callback::Bind<&Recorder::On>(this));
    }
    bool Saw(GestureState s) const {
        for (GestureState x : states) {
            if (x == s) {
                return true;
            }
        }
        return false;
    }
    GestureState Last() const { return states.empty() ? GestureState::Possible : states.back(); }
    // "PBEEX" style summary: Possible, Began, Executing, Ended (X), Failed (F).
    std::string Trace() const {
        std::string out;
        for (GestureState s : states) {
            out += "PBEXF"[static_cast<int>(s)];
        }
        return out;
    }
};

// Touches go to the host at once; Frame(now) runs the update.
struct Fingers {
    GestureHost& host;
    double now = 0.0;

    void Send(int id, TouchPhase phase, float x, float y) {
        host.ProcessTouch(Touch{id, phase, Vector2{x, y}, now});
    }
    void Down(int id, float x, float y) { Send(id, TouchPhase::Began, x, y); }
    void Move(int id, float x, float y) { Send(id, TouchPhase::Moved, x, y); }
    void Up(int id, float x, float y) { Send(id, TouchPhase::Ended, x, y); }
    // Advances the clock and updates the recognisers.
    void Frame(double dt = 1.0 / 60.0) {
        now += dt;
        host.Update(now);
    }
};

}  // namespace engine::input::testing
