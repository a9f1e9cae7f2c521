/*
 * Hands out effect objects, reusing a parked one with the same template identity before asking the
 * template's factory for a new one. Objects come back through PutInPools, for instance from
 * EffectAutoDestroy, and stay hidden until CreateEffect shows them again. While _isOpen is false,
 * CreateEffect builds new objects and PutInPools destroys what it is given.
 */
#include "game/framework/pools/CEffectPools.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace {

constexpr double kCountCheckSeconds = 0.5;
constexpr double kCountIdleSeconds = 1.0;

}  // namespace

void CEffectPools::Start() {
    _instance = this;
}

void CEffectPools::OnDestroy() {
    // Another pool may have started since and taken over _instance; that one must stay registered.
    if (_instance.Get() == this) {
        _instance.Reset();
    }
}

engine::Node* CEffectPools::CreateEffect(const EffectTemplate& tpl, engine::Node* parent) {
    return CreateEffect(tpl, engine::Vector3{1, 1, 1}, engine::Quaternion::Identity(), parent);
}

engine::Node* CEffectPools::CreateEffect(const EffectTemplate& tpl, engine::Vector3 position,
                                         engine::Quaternion rotation, engine::Node* parent) {
    if (_isOpen) {
        if (engine::Node* parked = GetTransFormFromPools(tpl.GID)) {
            // Placed before being shown, so whatever runs on enabling sees the new position. A
            // reused object keeps its current parent.
            parked->SetPosition(position);
            parked->SetRotation(rotation);
            parked->SetActive(true);
            return parked;
        }
    }
    if (!tpl.create) {
        return nullptr;
    }
    engine::Node* made = tpl.create(parent);
    if (made) {
        made->SetPosition(position);
        made->SetRotation(rotation);
    }
    return made;
}

engine::Node* CEffectPools::GetTransFormFromPools(int gid) {
    auto it = dictPools.find(gid);
    return it == dictPools.end() ? nullptr : it->second.Take();
}

void CEffectPools::PutInPools(int gid, engine::Node* obj) {
    if (!obj) {
        return;
    }
    if (_isOpen) {
        CObjectPool& pool = dictPools[gid];
        pool.GID = gid;
        pool.transFormFree.emplace_back(obj);
        // Hiding the node triggers EffectAutoDestroy::OnDisable, which calls Finish again;
        // inPoolFinish, set before Finish makes this call, stops a second put.
        obj->SetActive(false);
    } else {
        engine::Node::Destroy(obj);
    }
    idleTime = static_cast<float>(engine::Time::Current().time);
    if (showNumber) {
        StopCoroutine(m_counting);
        m_counting = StartCoroutine(CountParked());
    }
}

void CEffectPools::InitPools() {
    dictPools.clear();
}

// Counts once the pool has been left alone for a second, so a burst of puts counts once.
engine::Routine CEffectPools::CountParked() {
    while (true) {
        co_await engine::WaitSeconds{kCountCheckSeconds};
        // With the last put at 10.0, the total is taken at the first half-second check later than
        // 11.0.
        if (engine::Time::Current().time - idleTime > kCountIdleSeconds) {
            int total = 0;
            for (const auto& [gid, pool] : dictPools) {
                total += pool.Count();
            }
            _allNumber = total;
            co_return;
        }
    }
}
