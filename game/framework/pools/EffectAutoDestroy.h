#pragma once
// On an effect object: finishes the effect when its particle systems are all done, or after
// maxDelayTime at the latest, by parking it in the effect pool (when it may be parked and the
// pool is open) or destroying it. A parked effect that is shown again re-arms itself.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/fx/ParticleSystem.h"

class EffectAutoDestroy : public engine::Component {
public:
    int ResGID = 0;
    bool PutInPools = false;  // may be parked
    float deleteTime = 0.0f;
    float maxDelayTime = 3.0f;
    bool poolIsOpen = false;
    float autoDestructCheckInterval = 0.1f;
    bool checkPar = true;  // watch the particle systems
    bool inPoolFinish = false;
    std::vector<engine::Ref<engine::fx::ParticleSystem>> pars;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Arm();
    void Finish();
    engine::Routine Watch();

    bool m_armed = false;
};
