/*
 * Turns the ad network's callbacks into calls on the bridge and keeps a network connected while an
 * AdNetworkInstall lives. The frame loop polls the network in its input phase, and the listener
 * receives what the network reports. A completed video fills PathConfig and the confirmation form
 * first, then has the reward worked out, then the form posted.
 */
#include "game/economy/ads/ZelmorAdListener.h"

#include "engine/core/Engine.h"
#include "game/account/tips/TipsVideoPanel.h"
#include "game/economy/CZelmor.h"
#include "game/framework/config/EnumName.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/config/PathConfig.h"
#include "game/net/protocol/ServiceForms.h"
#include "game/ui/UIManager.h"

namespace {

GlobalEnum::AdsType ToAdsType(int adType) {
    return static_cast<GlobalEnum::AdsType>(adType);
}

}  // namespace

void ZelmorAdListener::OnRewardedStarted(int adType) {
    CZelmor::Instance().OnShowRewardVideo(ToAdsType(adType));
}

NetParams ZelmorAdListener::ConfirmationForm(GlobalEnum::AdsType type,
                                             const platform::RewardedImpression& impression) {
    NetParams form;
    form.Set(EcpmRewardForm::ecpm, impression.ecpm);
    form.Set(EcpmRewardForm::transId, impression.transId);
    form.Set(EcpmRewardForm::adSlotId, impression.instanceId);
    form.Set(EcpmRewardForm::adType, std::string(EnumName(type)));
    form.Set(EcpmRewardForm::adClick, impression.clicked ? "1" : "0");
    form.Set(EcpmRewardForm::networkName, impression.networkName);
    form.Set(EcpmRewardForm::sign, impression.sign);
    return form;
}

void ZelmorAdListener::OnRewardedCompleted(int adType,
                                           const platform::RewardedImpression& impression) {
    // The advertising layer fills the reward state before it reports the completion.
    PathConfig::rewardEcpmNum() = impression.ecpm;
    PathConfig::rewardInstanceID() = impression.instanceId;
    PathConfig::rewardAdClick() = impression.clicked ? 1 : 0;
    PathConfig::transId() = impression.transId;
    CZelmor& zelmor = CZelmor::Instance();
    // Must precede ecpmDAta, which posts whatever obj holds at that moment.
    zelmor.obj = ConfirmationForm(ToAdsType(adType), impression);
    // Chooses the reward by the kind recorded when the video started, whereas the form above uses
    // the kind passed to this callback.
    zelmor.rewardFinish_Two(impression.transId, 0);
    zelmor.ecpmDAta();
}

void ZelmorAdListener::OnRewardedFailed(int, int code) {
    CZelmor::Instance().rewardFailed(code);
    // The player asked for a video that did not come: the waiting bar ends in its toast.
    if (UIManager* ui = UIManager::Existing()) {
        ui->OpenPanel<TipsVideoPanel>();
    }
}

void ZelmorAdListener::OnRewardedClosedEarly(int adType) {
    // Cancelling does all that giving up does (the pacing restarts) and clears the pending
    // reward type; calling both would report the one close twice.
    CZelmor::Instance().OnCancelRewardVideo(adType);
}

void ZelmorAdListener::OnInterstitialShown(const std::string& adType) {
    CZelmor::Instance().OnShowInterstitial(adType);
}

// Holds the network by reference, so the network must outlive this object. Listener and bridge are
// connected before polling begins.
AdNetworkInstall::AdNetworkInstall(platform::AdNetwork& network)
    : m_network(network), m_poll(engine::Action::Bind<&AdNetworkInstall::Poll>(this)) {
    m_network.SetListener(&m_listener);
    CZelmor::Instance().SetAdNetwork(&m_network);
    engine::Engine::Current().loop().AddPhaseHandler(engine::FramePhase::Input, m_poll);
}

AdNetworkInstall::~AdNetworkInstall() {
    // Polling stops first, so the loop no longer calls into this object while it is taken apart.
    engine::Engine::Current().loop().RemovePhaseHandler(engine::FramePhase::Input, m_poll);
    m_network.SetListener(nullptr);
    // If another network has been given to the bridge in the meantime, that one stays in place.
    if (CZelmor::Instance().adNetwork() == &m_network) {
        CZelmor::Instance().SetAdNetwork(nullptr);
    }
}
