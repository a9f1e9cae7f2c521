#pragma once
// The bridge to the phone's advertising, attribution and device services. Only the day-2
// retention report is here so far.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/DB.h"
#include "game/persistence/OnlyOnce.h"
#include "game/persistence/globalData.h"
#include "platform/api/Device.h"
#include "platform/api/Platform.h"

class CZelmor {
public:
    virtual ~CZelmor() = default;

    // Reports next-day retention once per installation, when the login is one day after the
    // registration.
    void Day2Retention(int days) {
        if (days != 1 || OnlyOnce::get(GlobalEnum::OnlyOnceKey::day2Retention)) {
            return;
        }
        OnlyOnce::set(GlobalEnum::OnlyOnceKey::day2Retention);
        Tools::Debug(GlobalEnum::DebugColor::Normal, "=============Day2Retention");
        ReportRetention();
    }

    // Asks the host device for a short vibration; the device decides its length.
    static void startVibrator(long milliseconds) {
        (void)milliseconds;
        if (platform::Platform* host = engine::Engine::Current().platform()) {
            host->device().Vibrate();
        }
    }

    static CZelmor& Instance() {
        Slot& slot = engine::World::Current().Service<Slot>();
        if (!slot.service) {
            slot.service = std::make_unique<CZelmor>();
            // Made with the bridge: the local save store and the language folder.
            DB::Create();
            globalData::lang() = "zh";
        }
        return *slot.service;
    }

    static void Install(std::unique_ptr<CZelmor> service) {
        engine::World::Current().Service<Slot>().service = std::move(service);
    }

protected:
    // The retention event for the attribution service; there is none on this platform yet.
    virtual void ReportRetention() {}

private:
    struct Slot {
        std::unique_ptr<CZelmor> service;
    };
};
