#pragma once
// The desktop window's ad network: a rewarded video is the ad break drawn over the game (see
// AdBreak); watching its countdown to the end earns the impression, which the ad network's
// server (the sandbox) signs. Banner and native ads show as placeholder boxes where the game
// puts them. Everything reaches the listener in Poll, in the frame loop.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "platform/adnet/ImpressionService.h"
#include "platform/api/AdNetwork.h"

namespace colorgame {

class AdBreak;

class AdBreakNetwork final : public platform::AdNetwork {
public:
    static constexpr int kNoImpression = 1002;  // the server gave no impression
    static constexpr int kBusy = 1003;          // an ad break is showing already

    // Makes its ad break in the current World. Without impressions a watched video fails with
    // kNoImpression.
    AdBreakNetwork(platform::ImpressionService* impressions, double countdownSeconds = 5.0);
    ~AdBreakNetwork() override;

    std::string rewardedUnit = "desktop-rewarded";
    AdBreak* adBreak() const;

    void SetListener(platform::AdNetworkListener* listener) override { m_listener = listener; }
    void Poll() override;
    void ShowRewarded(int adType) override;
    void ShowInterstitial(const std::string& adType) override;
    // At the main screen's ad position: (screen width - 180, screen height - 700).
    void ShowBanner() override;
    void HideBanner() override;
    void LoadNative(int width, int height) override;
    bool IsNativeReady() const override { return m_nativeReady; }
    void ShowNative(int x, int y, int width, int height) override;
    void HideNative() override;

private:
    struct Event {
        enum class Kind { Started, Completed, Failed, Closed, Interstitial };
        Kind kind = Kind::Started;
        int adType = 0;
        int code = 0;
        std::string text;
        platform::RewardedImpression impression;
    };
    void Push(Event::Kind kind, int adType, int code = 0, std::string text = {},
              platform::RewardedImpression impression = {});
    void Ended(int adType, bool granted);

    platform::ImpressionService* m_impressions;
    engine::Ref<AdBreak> m_break;
    platform::AdNetworkListener* m_listener = nullptr;
    std::vector<Event> m_events;
    // The impression asked for a watched video, and its video's kind.
    std::shared_ptr<platform::HttpCall> m_impression;
    int m_impressionType = 0;
    bool m_nativeReady = false;
};

}  // namespace colorgame
