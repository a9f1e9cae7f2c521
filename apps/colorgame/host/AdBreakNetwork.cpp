/*
 * Turns ad requests into events that wait in m_events until Poll hands them to the listener. A
 * rewarded video goes from ShowRewarded through the ad break's callback into Ended, which queues
 * an early close or starts an impression request that a later Poll reads. Banner and native ads
 * skip the queue and place boxes on the ad break directly. Callers must keep calling Poll, since
 * both the queue and the pending request advance only there.
 */
#include "apps/colorgame/host/AdBreakNetwork.h"

#include <utility>

#include "apps/colorgame/host/AdBreak.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"

namespace colorgame {
namespace {

// The size of a banner placeholder, in screen pixels.
constexpr float kBannerSize = 160.0f;

}  // namespace

AdBreakNetwork::AdBreakNetwork(platform::ImpressionService* impressions, double countdownSeconds)
    : m_impressions(impressions), m_break(AdBreak::Create()) {
    m_break->countdownSeconds = countdownSeconds;
}

AdBreakNetwork::~AdBreakNetwork() {
    // The callback given to Begin holds a pointer to this object, so the ad break's node is
    // destroyed along with it. A null Get means there is nothing left to destroy.
    if (AdBreak* adBreak = m_break.Get()) {
        engine::Node::Destroy(adBreak->node());
    }
}

AdBreak* AdBreakNetwork::adBreak() const {
    return m_break.Get();
}

void AdBreakNetwork::Push(Event::Kind kind, int adType, int code, std::string text,
                          platform::RewardedImpression impression) {
    Event event;
    event.kind = kind;
    event.adType = adType;
    event.code = code;
    event.text = std::move(text);
    event.impression = std::move(impression);
    m_events.push_back(std::move(event));
}

void AdBreakNetwork::ShowRewarded(int adType) {
    AdBreak* adBreak = m_break.Get();
    // Begin comes last in the test, so no new countdown starts while an earlier video still waits
    // for its impression; m_impression has room for one request.
    if (adBreak == nullptr || m_impression ||
        !adBreak->Begin([this, adType](bool granted) { Ended(adType, granted); })) {
        Push(Event::Kind::Failed, adType, kBusy);
        return;
    }
    Push(Event::Kind::Started, adType);
}

void AdBreakNetwork::Ended(int adType, bool granted) {
    if (!granted) {
        Push(Event::Kind::Closed, adType);
    } else if (m_impressions == nullptr) {
        Push(Event::Kind::Failed, adType, kNoImpression);
    } else {
        m_impression = m_impressions->Request(rewardedUnit, "");
        // Kept for Poll, because the request finishes after this callback's adType is gone.
        m_impressionType = adType;
    }
}

void AdBreakNetwork::ShowInterstitial(const std::string& adType) {
    // Nothing is drawn; the string type travels in text, as adType holds a number.
    Push(Event::Kind::Interstitial, 0, 0, adType);
}

void AdBreakNetwork::Poll() {
    if (m_impression && m_impression->IsDone()) {
        const auto impression = platform::ImpressionService::Read(*m_impression, false);
        // Cleared before any callback runs, so a listener that asks for another video on
        // completion is not refused as busy.
        m_impression.reset();
        if (impression) {
            Push(Event::Kind::Completed, m_impressionType, 0, "", *impression);
        } else {
            Push(Event::Kind::Failed, m_impressionType, kNoImpression);
        }
    }
    // Without a listener the events stay queued and reach the next one set.
    if (m_listener == nullptr) {
        return;
    }
    // The listener may ask for the next ad from inside a callback.
    for (const Event& event : std::exchange(m_events, {})) {
        // The loop walks a vector already taken out of m_events, so events pushed by a callback
        // wait for the next Poll and cannot disturb the iteration.
        switch (event.kind) {
            case Event::Kind::Started:
                m_listener->OnRewardedStarted(event.adType);
                break;
            case Event::Kind::Completed:
                m_listener->OnRewardedCompleted(event.adType, event.impression);
                break;
            case Event::Kind::Failed:
                m_listener->OnRewardedFailed(event.adType, event.code);
                break;
            case Event::Kind::Closed:
                m_listener->OnRewardedClosedEarly(event.adType);
                break;
            case Event::Kind::Interstitial:
                m_listener->OnInterstitialShown(event.text);
                break;
        }
    }
}

void AdBreakNetwork::ShowBanner() {
    AdBreak* adBreak = m_break.Get();
    if (adBreak == nullptr) {
        return;
    }
    const auto* canvas = engine::ui::Canvas::RootOf(adBreak->node());
    // Canvas units times the scale factor give screen pixels. On a 1080 by 1920 screen the box
    // starts at (900, 1220), which leaves 20 pixels to its right.
    const engine::Vector2 screen = canvas->size() * canvas->scaleFactor();
    adBreak->ShowBox(AdBreak::Box::Banner,
                     {screen.x - 180.0f, screen.y - 700.0f, kBannerSize, kBannerSize});
}

void AdBreakNetwork::HideBanner() {
    if (AdBreak* adBreak = m_break.Get()) {
        adBreak->HideBox(AdBreak::Box::Banner);
    }
}

void AdBreakNetwork::LoadNative(int, int) {
    // The requested size is ignored and the ad stays ready from here on.
    m_nativeReady = true;
}

void AdBreakNetwork::ShowNative(int x, int y, int width, int height) {
    AdBreak* adBreak = m_break.Get();
    if (adBreak == nullptr || !m_nativeReady) {
        return;
    }
    // The interface's rect has its origin top left; the box's bottom left.
    const auto* canvas = engine::ui::Canvas::RootOf(adBreak->node());
    const float screenHeight = canvas->size().y * canvas->scaleFactor();
    // With a screen 1920 high, y = 100 and height = 300 put the bottom edge at 1920 - 400 = 1520.
    adBreak->ShowBox(AdBreak::Box::Native,
                     {static_cast<float>(x), screenHeight - static_cast<float>(y + height),
                      static_cast<float>(width), static_cast<float>(height)});
}

void AdBreakNetwork::HideNative() {
    if (AdBreak* adBreak = m_break.Get()) {
        adBreak->HideBox(AdBreak::Box::Native);
    }
}

}  // namespace colorgame
