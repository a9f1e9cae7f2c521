/*
 * Provides the per-World holder of the routine host and the start-up step that fills it.
 */
#include "game/framework/core/MonoMgr.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"

MonoMgr& MonoMgr::Instance() {
    return engine::World::Current().Service<MonoMgr>();
}

void MonoController::Start() {
    engine::Node::DontDestroyOnLoad(node());
    // Until this has run, mono refers to no controller; a controller starting later replaces the
    // earlier one.
    MonoMgr::Instance().mono = this;
}
