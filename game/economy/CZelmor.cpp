#include "game/economy/CZelmor.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/OnlyOnce.h"
#include "game/persistence/StoreBackend.h"
#include "platform/api/Device.h"
#include "platform/api/Platform.h"

namespace {

using Color = GlobalEnum::DebugColor;

struct Slot {
    std::unique_ptr<CZelmor> service;
    bool listening = false;
};

Slot& Current() {
    return engine::World::Current().Service<Slot>();
}

void TakeDaysSinceRegistration(int days) {
    CZelmor::Instance().Day2Retention(days);
}

void TakeRiskLevel(GlobalEnum::UserRiskLevel level) {
    CZelmor::Instance().RiskLevel = level;
}

}  // namespace

void CZelmor::Day2Retention(int days) {
    if (days != 1 || OnlyOnce::get(GlobalEnum::OnlyOnceKey::day2Retention)) {
        return;
    }
    OnlyOnce::set(GlobalEnum::OnlyOnceKey::day2Retention);
    Tools::Debug(Color::Normal, "=============Day2Retention");
    ReportRetention();
}

void CZelmor::startVibrator(long milliseconds) {
    (void)milliseconds;
    if (platform::Platform* host = engine::Engine::Current().platform()) {
        host->device().Vibrate();
    }
}

void CZelmor::ShowNativeAD() {
    RequestPermissions(engine::Action::Keyed(this, [] {}));
}

void CZelmor::InitSdk() {
    sdkStarted = true;
    Tools::Debug(Color::Normal, "InitSdk");
}

void CZelmor::showAgreeDialog() {
    Tools::Debug(Color::Normal, "调用到获取手机权限");
    CallHost("showAgreeDialog");
}

void CZelmor::initAdjust(int iwhere) {
    Tools::Debug(Color::Normal, "===========initAdjust" + std::to_string(iwhere));
    if (initAdjuestd) {
        return;
    }
    initAdjuestd = true;
    const auto it = ChannelDic.find(GetChannelName());
    StartAttribution(it == ChannelDic.end() ? std::string() : it->second);
    Tools::Debug(Color::Normal, "===========initAdjustOK:");
}

void CZelmor::RequestPermissions(engine::Action cb) {
    Tools::Debug(Color::Normal, "RequestPermissions=========>");
    callback = cb;
    platform::Prefs& prefs = StoreBackend::Prefs();
    if (!prefs.HasKey("FristRequestPermissions")) {
        prefs.SetInt("FristRequestPermissions", 1);
        return;
    }
    engine::Action pending = callback;
    callback = {};
    if (pending) {
        pending();
    }
}

bool CZelmor::CheckStoragePermission(int ntype) {
    (void)ntype;
    if (StorageGranted()) {
        nStorageStep = 3;
        return true;
    }
    nStorageStep = 1;
    return false;
}

void CZelmor::OnApplicationFocusBack() {
    if (nStorageStep == 1) {
        nStorageStep = StorageGranted() ? 3 : 2;
    }
}

CZelmor& CZelmor::Instance() {
    Slot& slot = Current();
    if (!slot.service) {
        slot.service = std::make_unique<CZelmor>();
    }
    return *slot.service;
}

void CZelmor::Install(std::unique_ptr<CZelmor> service) {
    Current().service = std::move(service);
}

void CZelmor::ListenToGameEvents() {
    Slot& slot = Current();
    if (slot.listening) {
        return;
    }
    slot.listening = true;
    EventManager::OnDaysSinceRegistration().AddEventHandler(
        engine::Delegate<void(int)>::Bind<&TakeDaysSinceRegistration>());
    EventManager::OnRiskLevelKnown().AddEventHandler(
        engine::Delegate<void(GlobalEnum::UserRiskLevel)>::Bind<&TakeRiskLevel>());
}

void CZelmor::CallHost(const std::string& method) {
    if (platform::Platform* host = engine::Engine::Current().platform()) {
        host->host().Call(method, {});
    }
}
