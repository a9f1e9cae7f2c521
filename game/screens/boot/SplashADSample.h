#pragma once
// The splash: a short wait (0.2 s on the first launch, 1.5 s after), then the next scene is
// loaded on top of it and the splash removes its own object.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

class SplashADSample : public engine::Component {
public:
    static constexpr const char* SceneName = "SplashAd";

    std::string _mNextSceneName;
    engine::Node* notNetObj = nullptr;
    bool openSplashAd = true;
    float video_time = 0.0f;
    bool loadover = false;
    engine::Completion _mAsync;

    void OnSplashTime();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
