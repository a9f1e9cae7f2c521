#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::tween {

TweenManager& TweenManager::Current() {
    World& world = World::Current();
    if (TweenManager* existing = world.FindService<TweenManager>()) {
        return *existing;
    }
    // The engine is made first so that it outlives the manager (the World tears down newest
    // first) and the handler can be removed.
    Engine& engine = Engine::Current();
    TweenManager& manager = world.Emplace<TweenManager>();
    engine.loop().AddPhaseHandler(FramePhase::Update,
                                  Action::Bind<&TweenManager::OnFrame>(&manager));
    manager.m_hooked = true;
    return manager;
}

TweenManager::~TweenManager() {
    if (!m_hooked) {
        return;
    }
    if (World* world = World::TryCurrent()) {
        if (Engine* engine = world->FindService<Engine>()) {
            engine->loop().RemovePhaseHandler(FramePhase::Update,
                                              Action::Bind<&TweenManager::OnFrame>(this));
        }
    }
}

// Not called while the engine is paused: the update phase does not run then.
void TweenManager::OnFrame() {
    Update(Time::Current().deltaTime);
}

void TweenManager::Update(double dt) {
    m_updating = true;
    // Tweens made by callbacks during this update are appended and first step next frame.
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenPtr tween = m_tweens[i];
        if (tween->IsActive() && !tween->IsInSequence() && tween->IsPlaying()) {
            tween->Step(dt);
        }
    }
    m_updating = false;
    Sweep();
}

void TweenManager::Sweep() {
    // Completed tweens are killed here so that their OnKill runs after their OnComplete.
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        TweenPtr tween = m_tweens[i];
        if (tween->IsComplete() && tween->IsActive() && !tween->IsInSequence()) {
            tween->Kill();
        }
    }
    std::erase_if(m_tweens, [](const TweenPtr& t) { return !t->IsActive() || t->IsInSequence(); });
}

int TweenManager::Kill(const void* target, bool complete) {
    int killed = 0;
    // By index: completing a tween may start others.
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        TweenPtr tween = m_tweens[i];
        if (tween->IsActive() && !tween->IsInSequence() && tween->Target() == target) {
            tween->Kill(complete);
            ++killed;
        }
    }
    if (!m_updating) {
        Sweep();
    }
    return killed;
}

int TweenManager::Pause(const void* target) {
    int count = 0;
    for (const TweenPtr& tween : m_tweens) {
        if (tween->IsActive() && tween->Target() == target) {
            tween->Pause();
            ++count;
        }
    }
    return count;
}

int TweenManager::Play(const void* target) {
    int count = 0;
    for (const TweenPtr& tween : m_tweens) {
        if (tween->IsActive() && tween->Target() == target) {
            tween->Play();
            ++count;
        }
    }
    return count;
}

bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(m_tweens.begin(), m_tweens.end(), [&](const TweenPtr& t) {
        return t->IsActive() && !t->IsInSequence() && !t->IsComplete() && t->Target() == target;
    });
}

void TweenManager::KillAll(bool complete) {
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        TweenPtr tween = m_tweens[i];
        tween->Kill(complete);
    }
    if (!m_updating) {
        Sweep();
    }
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(
        m_tweens.begin(), m_tweens.end(),
        [](const TweenPtr& t) { return t->IsActive() && !t->IsInSequence() && !t->IsComplete(); }));
}

}  // namespace engine::tween
