// The bridge's rewarded videos and interstitials.
#include "game/economy/CZelmor.h"
#include "game/framework/utils/Tools.h"

namespace {

void NotWired(const std::string& what) {
    Tools::Debug(GlobalEnum::DebugColor::Yellow, "not wired yet: " + what);
}

}  // namespace

void CZelmor::OnShowRewardVideo(GlobalEnum::AdsType, engine::Action) {
    NotWired("rewarded video request");
}

int CZelmor::OnShowRewardVideo(GlobalEnum::AdsType) {
    NotWired("rewarded video start");
    return 1;
}

std::string CZelmor::GetAdShowPosition(GlobalEnum::AdsType) {
    return "";
}

void CZelmor::rewardFinish_Two(const std::string&, int) {
    NotWired("rewarded video completion");
}

void CZelmor::rewardFailed(int) {
    NotWired("rewarded video failure");
}

void CZelmor::OnCancelRewardVideo(int) {
    NotWired("rewarded video cancel");
}

void CZelmor::rewardGiveup(int) {
    NotWired("rewarded video give-up");
}

void CZelmor::OnShowInterstitial(const std::string&) {
    NotWired("interstitial shown");
}

void CZelmor::ecpmDAta() {
    NotWired("eCPM reward confirmation");
}

void CZelmor::RedPacketByEcpm_V2(webRet, std::any) {
    NotWired("eCPM reward answer");
}
