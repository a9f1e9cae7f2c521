// The reward and scene API: scene rewards, the scheduled gift, the piggy bank and the answers of
// the rewarded-video confirmation.
#include "game/framework/utils/Tools.h"
#include "game/net/NetworkManager.h"

namespace {

void NotWired(const std::string& what) {
    Tools::Debug(GlobalEnum::DebugColor::Yellow, "not wired yet: " + what);
}

}  // namespace

void NetworkManager::SetNewSceneReward(const std::string& sceneCode, const std::string&) {
    NotWired("scene reward " + sceneCode);
}

void NetworkManager::GetScheduleRedNum(engine::Delegate<void(float)>) {
    NotWired("scheduled gift");
}

void NetworkManager::GetPiggyBankCoin() {
    NotWired("piggy bank take");
}

void NetworkManager::DelayAdNetVerifyEcpm() {
    NotWired("repeated eCPM confirmation");
}

void NetworkManager::RewardAdECPMValidBack(const SetRedRewardV2&) {
    NotWired("confirmed eCPM reward");
}

void NetworkManager::SetRedpacketByEcpm_V2(float) {
    NotWired("local gold reward");
}

void NetworkManager::ReshTaskNum() {
    NotWired("reward kind follow-up");
}
