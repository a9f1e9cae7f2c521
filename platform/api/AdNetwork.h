#pragma once
// The phone's advertising network as the game sees it: rewarded videos, interstitials, a banner
// and native ads. A host provides one (a simulated ad break in the desktop window, scripted
// outcomes on the headless host). Results come back through the listener on the main thread, as
// a phone SDK's callbacks would.

#include <string>

namespace platform {

// One watched rewarded video as the network reports it. The signature lets the game server
// check the impression with the network before it pays.
struct RewardedImpression {
    std::string transId;
    std::string networkName;
    std::string ecpm;  // as text, the way networks report it
    std::string sign;
    std::string instanceId;  // the ad unit
    bool clicked = false;
};

class AdNetworkListener {
public:
    virtual ~AdNetworkListener() = default;
    virtual void OnRewardedStarted(int adType) = 0;
    virtual void OnRewardedCompleted(int adType, const RewardedImpression& impression) = 0;
    virtual void OnRewardedFailed(int adType, int code) = 0;
    // The player closed the video before its end: the reward is given up.
    virtual void OnRewardedClosedEarly(int adType) = 0;
    virtual void OnInterstitialShown(const std::string& adType) = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void SetListener(AdNetworkListener* listener) = 0;
    // Delivers what happened since the last frame to the listener; the host's frame loop calls
    // it once per frame on the main thread. A phone SDK that posts its own callbacks to the
    // main thread has nothing to do here.
    virtual void Poll() {}
    // `adType` is the game's ad kind (its integer value); it comes back in the callbacks.
    virtual void ShowRewarded(int adType) = 0;
    virtual void ShowInterstitial(const std::string& adType) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadNative(int width, int height) = 0;
    virtual bool IsNativeReady() const = 0;
    // Screen pixels, origin top left.
    virtual void ShowNative(int x, int y, int width, int height) = 0;
    virtual void HideNative() = 0;
};

}  // namespace platform
