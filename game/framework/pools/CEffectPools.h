#pragma once
// The effect pool: a scene component that parks finished effect objects per template
// identity and hands them out again instead of building new ones (when `_isOpen`).

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/pools/CObjectPool.h"
#include "game/framework/pools/EffectTemplate.h"

class CEffectPools : public engine::Component {
public:
    // Set when the pool starts; reads as empty once its node is gone.
    inline static engine::Ref<CEffectPools> _instance;

    bool _isOpen = true;
    std::map<int, CObjectPool> dictPools;
    int _allNumber = 0;  // parked objects over all pools, refreshed by the counting routine
    bool showNumber = false;
    float idleTime = 0.0f;  // engine time of the last put

    // At position (1, 1, 1) without rotation.
    engine::Node* CreateEffect(const EffectTemplate& tpl, engine::Node* parent = nullptr);
    // A parked object of the template moved to the world position and rotation and shown, or
    // a new one from the template. Null when the template is empty or its factory fails.
    engine::Node* CreateEffect(const EffectTemplate& tpl, engine::Vector3 position,
                               engine::Quaternion rotation, engine::Node* parent = nullptr);

    engine::Node* GetTransFormFromPools(int gid);
    void PutInPools(int gid, engine::Node* obj);
    void InitPools();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CountParked();

    engine::RoutineHandle m_counting;
};
