#pragma once
// A quick stroke of one finger: at least minDistanceInches long, on average at least
// minSpeedInchesPerSecond fast and, for a set direction, mostly along it. With
// EndWhenTouchEnds it begins once far enough, executes while the finger moves and ends (or
// fails, if too slow) when the finger lifts; velocity() is the finger's recent speed.

#include <cstdint>
#include <vector>

#include "engine/input/GestureConstants.h"
#include "engine/input/GestureRecognizer.h"

namespace engine::input {

enum class SwipeDirection : std::uint8_t { Any, Left, Right, Up, Down, Horizontal, Vertical };
enum class SwipeEndMode : std::uint8_t { EndImmediately, EndWhenTouchEnds };

class SwipeGesture : public GestureRecognizer {
public:
    SwipeGesture() : GestureRecognizer(1, 1) {}

    SwipeDirection direction = SwipeDirection::Any;
    float minDistanceInches = kSwipeMinDistanceInches;
    float minSpeedInchesPerSecond = kSwipeMinSpeedInchesPerSecond;
    float directionThreshold = kSwipeDirectionThreshold;
    SwipeEndMode endMode = SwipeEndMode::EndWhenTouchEnds;

    // Pixels per second, over the last kSwipeVelocityWindowSeconds of the stroke.
    Vector2 velocity() const { return m_velocity; }
    float velocityX() const { return m_velocity.x; }
    float velocityY() const { return m_velocity.y; }

    bool DirectionMatches(Vector2 movement) const;

protected:
    void OnTouchCountChanged(double now) override;
    void OnMoved(double now) override;
    void OnTouchEnded(const TrackedTouch& touch, bool cancelled, double now) override;

private:
    struct Sample {
        Vector2 position;
        double time;
    };

    void AddSample(const TrackedTouch& touch);
    bool FastEnough(const TrackedTouch& touch) const;

    std::vector<Sample> m_samples;
    Vector2 m_velocity;
};

}  // namespace engine::input
