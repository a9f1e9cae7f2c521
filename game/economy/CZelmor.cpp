/*
 * Keeps one bridge object per World and runs its start-up, permission, attribution and host calls.
 * Instance() makes the bridge on first use unless Install has put one there, and the two event
 * handlers look it up only when an event is raised, so they reach whichever bridge is current
 * then. The waiting callback and the storage step live in the object, while the once-only marks go
 * to OnlyOnce and the preferences. Calls to the phone pass through the engine's platform and are
 * dropped when there is none.
 */
#include "game/economy/CZelmor.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/economy/CZelmorNumbers.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/net/configJson.h"
#include "game/persistence/OnlyOnce.h"
#include "game/persistence/StoreBackend.h"
#include "platform/api/Device.h"
#include "platform/api/Platform.h"

namespace {

using Color = GlobalEnum::DebugColor;

// The listening flag sits beside the bridge, not in it, so replacing the bridge through Install
// does not add the event handlers a second time.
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

// Runs the bridge's routines: the eCPM confirmation request and the unique-id wait.
class ZelmorRoutineHost : public engine::Component {};

constexpr int kMilestoneEvents = 9;

}  // namespace

// Fills two lists that share an index: entry 0 is "rewardA1&ecpm≥B1" with an empty token, entry 8
// ends in B9. Code that changes one list must keep the other at the same length.
CZelmor::CZelmor() {
    for (int i = 1; i <= kMilestoneEvents; ++i) {
        const std::string n = std::to_string(i);
        m_RewardAndEcpmNames.push_back("rewardA" + n + "&ecpm≥B" + n);
    }
    m_RewardAndEcpmValues.assign(kMilestoneEvents, "");
}

// The bridge is owned by a World service, so this can run while the World is going down; the host
// node is then left untouched.
CZelmor::~CZelmor() {
    engine::World* world = engine::World::TryCurrent();
    if (world == nullptr || world->tearingDown()) {
        return;
    }
    // A replaced bridge's routines must not wake up on it.
    if (engine::Component* host = m_host.Get()) {
        host->StopAllCoroutines();
        engine::Node::Destroy(host->node());
    }
}

// Returns null without a World or during its teardown, so callers must check before starting a
// routine.
engine::Component* CZelmor::RoutineHost() {
    if (engine::Component* host = m_host.Get()) {
        return host;
    }
    engine::World* world = engine::World::TryCurrent();
    if (world == nullptr || world->tearingDown()) {
        return nullptr;
    }
    engine::Node* node = engine::Node::Create("CZelmor");
    // Keeps the node through scene changes, which would otherwise end a request or wait still
    // running on it.
    engine::Node::DontDestroyOnLoad(node);
    m_host = node->AddComponent<ZelmorRoutineHost>();
    return m_host.Get();
}

float CZelmor::Now() {
    return static_cast<float>(engine::Time::Current().time);
}

// The result may refer to the transport's own copy, so fetch it again for each use instead of
// storing the reference.
const configJson& CZelmor::Config() {
    if (CWebRequest* web = CWebRequest::Instance(); web && web->Config) {
        return *web->Config;
    }
    static const configJson defaults;
    return defaults;
}

std::string CZelmor::PlayADBtnType() {
    return StoreBackend::Prefs().GetString(PlayADBtnTypeKey);
}

void CZelmor::SetPlayADBtnType(const std::string& source) {
    StoreBackend::Prefs().SetString(PlayADBtnTypeKey, source);
}

bool CZelmor::IsNumeric(std::string_view text) {
    return zelmor_numbers::ParseDouble(text).has_value();
}

void CZelmor::Log(std::string_view value) {
    Tools::Debug(Color::Normal, "CZelmor: " + std::string(value));
}

// Only a value of exactly 1 counts: 0 or 2 leaves the mark unset. The mark is written before the
// report, so a repeated event finds it and stops.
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

void CZelmor::InitSdk() {
    sdkStarted = true;
    Tools::Debug(Color::Normal, "InitSdk");
}

void CZelmor::showAgreeDialog() {
    Tools::Debug(Color::Normal, "调用到获取手机权限");
    CallHost("showAgreeDialog");
}

// Only the first call starts attribution, so the channel and ChannelDic must be set before it. A
// channel missing from the table starts it with an empty token; iwhere is only logged.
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
    // A newer request replaces a callback that is still waiting.
    callback = cb;
    platform::Prefs& prefs = StoreBackend::Prefs();
    if (!prefs.HasKey("FristRequestPermissions")) {
        prefs.SetInt("FristRequestPermissions", 1);
        return;
    }
    // The member is emptied before the call, so a callback that asks for permissions again does
    // not have its own request cleared afterwards.
    engine::Action pending = callback;
    callback = {};
    if (pending) {
        pending();
    }
}

// Step 1 marks a request whose outcome is open; OnApplicationFocusBack later settles it as 3 or 2.
bool CZelmor::CheckStoragePermission(int ntype) {
    (void)ntype;
    if (StorageGranted()) {
        nStorageStep = 3;
        return true;
    }
    nStorageStep = 1;
    return false;
}

// Steps 0, 2 and 3 stay as they are, since focus also returns when no request is open.
void CZelmor::OnApplicationFocusBack() {
    if (nStorageStep == 1) {
        nStorageStep = StorageGranted() ? 3 : 2;
    }
}

// The reference holds only until Install replaces the bridge or the World ends.
CZelmor& CZelmor::Instance() {
    Slot& slot = Current();
    if (!slot.service) {
        slot.service = std::make_unique<CZelmor>();
    }
    return *slot.service;
}

// The old bridge is destroyed here, which stops its routines. Installing null makes the next
// Instance() create a default bridge.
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
