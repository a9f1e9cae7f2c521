/*
 * Routes four reward events to the bridge through plain functions, so that whoever raises them
 * needs no knowledge of CZelmor. Each handler fetches the bridge when its event fires. Two of them
 * pass the eCPM on, one hands over a server answer, and one writes its result into the caller's
 * variable.
 */
#include "game/economy/ZelmorRewardHooks.h"

#include "engine/core/World.h"
#include "game/economy/CZelmor.h"
#include "game/framework/events/EventManager.h"
#include "game/net/protocol/WebRet.h"

namespace {

using ReYun = GlobalEnum::ReYunEvent;

// Held as a service of the World rather than in a static, so the mark belongs to one World and a
// new one attaches its own handlers.
struct Attached {
    bool done = false;
};

void TakeConfirmationAnswer(const webRet& wrj) {
    CZelmor::Instance().RedPacketByEcpm_V2(wrj, {});
}

void TakeRevenue(double ecpm) {
    CZelmor& bridge = CZelmor::Instance();
    bridge.CanInitAdjustByEcpm(ecpm);
    bridge.UserUploadEcpmOnReward();
}

void TakeAttribution(double ecpm) {
    CZelmor& bridge = CZelmor::Instance();
    for (const ReYun event : {ReYun::event_2, ReYun::event_3, ReYun::event_5}) {
        bridge.NewEcpmKBI_MN(ecpm, event);
    }
    for (const ReYun event : {ReYun::event_6, ReYun::event_7, ReYun::event_8}) {
        bridge.NewEcpmKBI_LtvAndAdNum(ecpm, event);
    }
    for (const ReYun event : {ReYun::event_10, ReYun::event_11, ReYun::event_12}) {
        bridge.NewEcpmKBI_LMN(ecpm, event);
    }
}

void TakeUserState(int& userState) {
    // The event has no return value; the caller reads the state from the referenced int after
    // broadcasting.
    userState = CZelmor::Instance().OnSetUserStateByClick();
}

}  // namespace

void AttachZelmorRewardHooks() {
    Attached& attached = engine::World::Current().Service<Attached>();
    if (attached.done) {
        return;
    }
    attached.done = true;
    EventManager::OnEcpmConfirmationAnswer().AddEventHandler(
        engine::Delegate<void(const webRet&)>::Bind<&TakeConfirmationAnswer>());
    EventManager::OnEcpmRewardRevenue().AddEventHandler(
        engine::Delegate<void(double)>::Bind<&TakeRevenue>());
    EventManager::OnEcpmRewardAttribution().AddEventHandler(
        engine::Delegate<void(double)>::Bind<&TakeAttribution>());
    EventManager::OnUserStateByClick().AddEventHandler(
        engine::Delegate<void(int&)>::Bind<&TakeUserState>());
}
