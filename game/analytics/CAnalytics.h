#pragma once
// The analytics facade: the game reports what happened and never depends on a result. Only the
// operations the player records call are here so far.

#include <memory>

#include "engine/core/World.h"

class CAnalytics {
public:
    virtual ~CAnalytics() = default;

    // A new login day ("loading_days" = the user record's day count). The analytics sink keeps
    // nothing, so there is nothing to do until a sink exists.
    virtual void OnLoadingDays() {}

    static CAnalytics& Instance() {
        Slot& slot = engine::World::Current().Service<Slot>();
        if (!slot.service) {
            slot.service = std::make_unique<CAnalytics>();
        }
        return *slot.service;
    }

    static void Install(std::unique_ptr<CAnalytics> service) {
        engine::World::Current().Service<Slot>().service = std::move(service);
    }

private:
    struct Slot {
        std::unique_ptr<CAnalytics> service;
    };
};
