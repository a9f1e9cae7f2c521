#pragma once
// The routine host for objects that are not scene components themselves (panels, data
// managers): they start and stop their routines on MonoMgr::Instance().mono.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MonoController;

class MonoMgr {
public:
    // Lazily made, one per World.
    static MonoMgr& Instance();

    engine::Ref<MonoController> mono;
};

// Must be in the first scene. When it starts it makes its node persistent and registers
// itself as MonoMgr::Instance().mono.
class MonoController : public engine::Component {
protected:
    void Start() override;
};
