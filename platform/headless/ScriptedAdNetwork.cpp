/*
 * Plays scripted ads as a small state machine that moves one step per Poll. A request only stores
 * something: a video, a busy failure or an interstitial name; the listener hears of it in a later
 * Poll. A video starts in one Poll, runs until the clock passes its length, then closes early or
 * waits for its impression over further Polls. One video exists at a time, and it is dropped
 * before its final callback so that the listener may ask for the next one there.
 */
#include "platform/headless/ScriptedAdNetwork.h"

#include <utility>

namespace platform {

ScriptedAdNetwork::ScriptedAdNetwork(const Clock& clock, ImpressionService* impressions)
    : m_clock(clock), m_impressions(impressions) {}

void ScriptedAdNetwork::ShowRewarded(int adType) {
    // A refused request leaves the queue and the shown count alone, so the queued outcome waits
    // for the next accepted one.
    if (m_video) {
        m_failures.push_back({adType, kBusy});
        return;
    }
    auto video = std::make_unique<Video>();
    video->adType = adType;
    if (!m_queue.empty()) {
        video->ad = std::move(m_queue.front());
        m_queue.pop_front();
    }
    if (video->ad.seconds < 0) {
        video->ad.seconds = videoSeconds;
    }
    m_video = std::move(video);
    ++m_shown;
}

void ScriptedAdNetwork::ShowInterstitial(const std::string& adType) {
    m_interstitials.push_back(adType);
}

void ScriptedAdNetwork::Poll() {
    if (m_listener == nullptr) {
        return;
    }
    // The listener may ask for the next ad from inside a callback: take the lists first.
    for (const Failure& failure : std::exchange(m_failures, {})) {
        m_listener->OnRewardedFailed(failure.adType, failure.code);
    }
    for (const std::string& adType : std::exchange(m_interstitials, {})) {
        m_listener->OnInterstitialShown(adType);
    }
    if (m_video) {
        // A video asked for in one of the callbacks above already takes its first step here, in
        // the same Poll.
        Advance(*m_listener);
    }
}

void ScriptedAdNetwork::Advance(AdNetworkListener& listener) {
    Video& video = *m_video;
    // Copied because the callbacks below still need it after m_video.reset() has destroyed the
    // video.
    const int adType = video.adType;
    if (video.ad.outcome == ScriptedAd::Outcome::FailToLoad) {
        const int code = video.ad.failCode != 0 ? video.ad.failCode : kNoFill;
        m_video.reset();
        listener.OnRewardedFailed(adType, code);
        return;
    }
    const double now = m_clock.Now();
    if (!video.started) {
        video.started = true;
        video.startedAt = now;
        listener.OnRewardedStarted(adType);
        return;
    }
    // A small allowance: frame times are sums of 1 / frame rate.
    if (now - video.startedAt < video.ad.seconds - 1e-6) {
        return;
    }
    if (video.ad.outcome == ScriptedAd::Outcome::CloseEarly) {
        m_video.reset();
        listener.OnRewardedClosedEarly(adType);
        return;
    }
    if (m_impressions == nullptr) {
        m_video.reset();
        listener.OnRewardedFailed(adType, kNoImpression);
        return;
    }
    // The request is made once; the stored call marks it as sent, and later Polls only check
    // whether it is done.
    if (!video.impression) {
        video.impression = m_impressions->Request(rewardedUnit, video.ad.ecpm);
        return;
    }
    if (!video.impression->IsDone()) {
        return;
    }
    const auto impression = ImpressionService::Read(*video.impression, video.ad.clicked);
    m_video.reset();
    if (impression) {
        listener.OnRewardedCompleted(adType, *impression);
    } else {
        listener.OnRewardedFailed(adType, kNoImpression);
    }
}

}  // namespace platform
