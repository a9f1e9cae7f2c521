#include "game/framework/pools/EffectAutoDestroy.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/framework/pools/CEffectPools.h"

void EffectAutoDestroy::Start() {
    Arm();
}

void EffectAutoDestroy::OnEnable() {
    // Shown again out of the pool: watch this new run of the effect.
    if (m_armed && inPoolFinish) {
        Arm();
    }
}

void EffectAutoDestroy::OnDisable() {
    // Teardown of the node or the whole scene is not the end of an effect.
    if (!m_armed || !node() || node()->IsDestroying() || engine().shuttingDown()) {
        return;
    }
    Finish();
}

void EffectAutoDestroy::Arm() {
    m_armed = true;
    inPoolFinish = false;
    pars.clear();
    for (engine::fx::ParticleSystem* ps :
         node()->GetComponentsInChildren<engine::fx::ParticleSystem>(true)) {
        pars.emplace_back(ps);
    }
    deleteTime = static_cast<float>(engine::Time::Current().time) + maxDelayTime;
    StartCoroutine(Watch());
    CEffectPools* pools = CEffectPools::_instance.Get();
    poolIsOpen = (pools && pools->_isOpen) ? PutInPools : false;
}

engine::Routine EffectAutoDestroy::Watch() {
    while (true) {
        co_await engine::WaitSeconds{autoDestructCheckInterval};
        if (engine::Time::Current().time > deleteTime) {
            Finish();
            co_return;
        }
        if (!checkPar) {
            continue;
        }
        bool anyAlive = false;
        for (const auto& ref : pars) {
            engine::fx::ParticleSystem* ps = ref.Get();
            if (!ps || ps->IsDestroying()) {
                continue;
            }
            if (ps->IsAlive()) {
                anyAlive = true;
            } else if (!poolIsOpen) {
                // A parked effect keeps its systems for the next run.
                engine::Component::Destroy(ps);
            }
        }
        if (!anyAlive) {
            Finish();
            co_return;
        }
    }
}

void EffectAutoDestroy::Finish() {
    if (poolIsOpen) {
        if (inPoolFinish) {
            return;
        }
        inPoolFinish = true;
        if (CEffectPools* pools = CEffectPools::_instance.Get(); pools && !pools->IsDestroying()) {
            pools->PutInPools(ResGID, node());
            return;
        }
        // The pool went away meanwhile: nothing to park the effect in.
    }
    engine::Node::Destroy(node());
}
