#pragma once
// The game's side of the ad network's callbacks: each one becomes the bridge's inbound call on
// CZelmor::Instance(), as the phone's advertising layer would make it. A completed video first
// fills the reward state (PathConfig) and the confirmation request (CZelmor::obj) from the
// network's signed impression.
// May use: the economy bridge, the framework's configuration, engine/core and platform/api.

#include <string>

#include "engine/core/Delegate.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/net/NetText.h"
#include "platform/api/AdNetwork.h"

class ZelmorAdListener final : public platform::AdNetworkListener {
public:
    void OnRewardedStarted(int adType) override;
    void OnRewardedCompleted(int adType, const platform::RewardedImpression& impression) override;
    void OnRewardedFailed(int adType, int code) override;
    // The video closed before its end counts as cancelled, which also gives the reward up.
    void OnRewardedClosedEarly(int adType) override;
    void OnInterstitialShown(const std::string& adType) override;

    // The eCPM confirmation form of a watched video, with the impression's network name and
    // signature so that the server can check it.
    static NetParams ConfirmationForm(GlobalEnum::AdsType type,
                                      const platform::RewardedImpression& impression);
};

// Puts a network to work in the current World for as long as it lives: the listener above
// hears it, the bridge shows its ads, and the frame loop polls it once per frame.
class AdNetworkInstall {
public:
    explicit AdNetworkInstall(platform::AdNetwork& network);
    ~AdNetworkInstall();
    AdNetworkInstall(const AdNetworkInstall&) = delete;
    AdNetworkInstall& operator=(const AdNetworkInstall&) = delete;

private:
    void Poll() { m_network.Poll(); }

    platform::AdNetwork& m_network;
    ZelmorAdListener m_listener;
    engine::Action m_poll;
};
