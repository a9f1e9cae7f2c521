#pragma once
// The headless host's ad network: each rewarded video plays out as the test or the script
// queued it (watched to the end with some eCPM, closed early, failed to load), taking its
// length on the host's virtual clock. What happens reaches the listener only in Poll, in the
// frame loop, as a phone SDK's callbacks reach the main thread. A completed video's impression
// comes from the ad network's server (the sandbox), which signs it.
// A backend: may use platform/api and the ad network's server link only.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/adnet/ImpressionService.h"
#include "platform/api/AdNetwork.h"
#include "platform/api/Clock.h"

namespace platform {

struct ScriptedAd {
    enum class Outcome { Complete, CloseEarly, FailToLoad };
    Outcome outcome = Outcome::Complete;
    // Asked of the server for a completed video; empty leaves it to the server's draw.
    std::string ecpm;
    // How long the video plays before it ends (Complete) or is closed (CloseEarly); below 0,
    // the network's videoSeconds.
    double seconds = -1;
    int failCode = 0;  // FailToLoad: the code reported; 0 gives kNoFill
    bool clicked = false;
};

class ScriptedAdNetwork final : public AdNetwork {
public:
    // Failure codes of this network.
    static constexpr int kNoFill = 1001;        // nothing to show
    static constexpr int kNoImpression = 1002;  // the server gave no impression
    static constexpr int kBusy = 1003;          // a video is playing already

    // Without impressions every completed video fails with kNoImpression.
    ScriptedAdNetwork(const Clock& clock, ImpressionService* impressions);

    // The outcome of the next video asked for; with nothing queued a video is watched to the
    // end with the server's eCPM.
    void Queue(ScriptedAd ad) { m_queue.push_back(std::move(ad)); }
    std::size_t queued() const { return m_queue.size(); }

    double videoSeconds = 15.0;
    std::string rewardedUnit = "headless-rewarded";

    bool playing() const { return m_video != nullptr; }
    bool bannerShown() const { return m_banner; }
    bool nativeShown() const { return m_native; }
    int rewardedShown() const { return m_shown; }

    void SetListener(AdNetworkListener* listener) override { m_listener = listener; }
    void Poll() override;
    void ShowRewarded(int adType) override;
    void ShowInterstitial(const std::string& adType) override;
    void ShowBanner() override { m_banner = true; }
    void HideBanner() override { m_banner = false; }
    void LoadNative(int, int) override { m_nativeReady = true; }
    bool IsNativeReady() const override { return m_nativeReady; }
    void ShowNative(int, int, int, int) override { m_native = m_nativeReady; }
    void HideNative() override { m_native = false; }

private:
    struct Video {
        int adType = 0;
        ScriptedAd ad;
        bool started = false;
        double startedAt = 0;
        std::shared_ptr<HttpCall> impression;
    };
    struct Failure {
        int adType;
        int code;
    };
    void Advance(AdNetworkListener& listener);

    const Clock& m_clock;
    ImpressionService* m_impressions;
    AdNetworkListener* m_listener = nullptr;
    std::deque<ScriptedAd> m_queue;
    std::unique_ptr<Video> m_video;
    std::vector<Failure> m_failures;
    std::vector<std::string> m_interstitials;
    bool m_banner = false;
    bool m_nativeReady = false;
    bool m_native = false;
    int m_shown = 0;
};

}  // namespace platform
