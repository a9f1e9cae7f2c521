#pragma once
// On a particle effect: after delaytime, pulls the live particles toward the target object's
// origin a little more every frame, so they fly into it (the reward counter collecting coins).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"

class ParticleTarget : public engine::Component {
public:
    engine::Ref<engine::Node> targetTransform;
    float speed = 0.3f;
    float delaytime = 1.5f;
    engine::Ref<engine::fx::ParticleSystem> particleSys;
    std::vector<engine::fx::Particle> particles;  // sized to the system's maximum
    float lastTime = 0.0f;
    float begintime = 0.0f;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void ResetClock();
};
