#pragma once
// Screen adaptation. AdaptUICamera, on a panel's view root with a canvas and a scaler, matches
// the height of the reference resolution on screens wider than 9:16 and the width otherwise.
// MainCameraAdapt, on the orthographic scene camera, keeps the reference width in view: size
// 12.8 when the screen is wider than the reference, else 12.8 scaled up by how much taller it is.

#include "engine/core/Component.h"

class AdaptUICamera : public engine::Component {
public:
    // 0 (width) or 1 (height) for a screen of w x h pixels.
    static float MatchFor(float w, float h);
    void Adapt();

protected:
    void Awake() override { Adapt(); }
};

class MainCameraAdapt : public engine::Component {
public:
    static constexpr float StandardSize = 12.8f;
    static float SizeFor(float w, float h);
    void Adapt();

protected:
    void Awake() override { Adapt(); }
};
