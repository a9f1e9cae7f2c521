#pragma once
// Default thresholds of the recognisers. Distances are in inches (converted to pixels with the
// device's dpi) so that a gesture feels the same on every screen.

namespace engine::input {

// Used when the device reports no dpi.
inline constexpr float kDefaultDpi = 160.0f;

// A tap: released within this time and without moving further than this.
inline constexpr double kTapMaxSeconds = 0.35;
inline constexpr float kTapMaxMoveInches = 0.3f;

// A pan begins once the touches' centre has moved this far.
inline constexpr float kPanThresholdInches = 0.2f;

// A swipe: at least this far and this fast (average over the whole stroke).
inline constexpr float kSwipeMinDistanceInches = 0.75f;
inline constexpr float kSwipeMinSpeedInchesPerSecond = 3.0f;
// For a set direction, the movement along it must be this many times the movement across it.
inline constexpr float kSwipeDirectionThreshold = 1.5f;
// The reported velocity is measured over the last stretch of the stroke this long.
inline constexpr double kSwipeVelocityWindowSeconds = 0.1;

// A pinch begins once the distance between the two fingers has changed this much.
inline constexpr float kPinchThresholdInches = 0.15f;
// One wheel notch zooms by this factor (up in, down out).
inline constexpr float kPinchWheelStep = 1.15f;
// Fingers closer than this count as this far apart, so the scale factor stays finite.
inline constexpr float kPinchMinSpanPixels = 1.0f;

// A long press: held this long without moving further than this.
inline constexpr double kLongPressMinSeconds = 0.6;
inline constexpr float kLongPressMaxMoveInches = 0.35f;

}  // namespace engine::input
