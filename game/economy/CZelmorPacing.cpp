// The bridge's pacing of interstitials and videos, the secondary network's daily quota, the
// banner and the screen geometry of the ad areas.
#include "engine/core/Engine.h"
#include "game/economy/CZelmor.h"
#include "game/framework/config/EnumName.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/StoreBackend.h"
#include "platform/api/AdNetwork.h"
#include "platform/api/Device.h"
#include "platform/api/Platform.h"

namespace {

// Interstitials compare with >= and videos with >, so a gap of exactly 30 seconds passes only for
// interstitials.
constexpr float kAdGapSeconds = 30.0f;
const char* const kOguryDateKey = "last_ogury_date";
const char* const kOguryCountKey = "ogury_remain_count";

// The quota compares days as text, so the stored date and today's must both be made here.
std::string ShortDate(DateTime date) {
    return date.ToString("yyyy/M/d");
}

// Null when the engine has no platform; callers then fall back to zero sizes or an unknown
// density.
platform::Device* HostDevice() {
    platform::Platform* host = engine::Engine::Current().platform();
    return host ? &host->device() : nullptr;
}

}  // namespace

// startAdsTime begins at 0, so the first 30 seconds of engine time are refused as well.
bool CZelmor::IsShowInterstitial() {
    return Now() - startAdsTime >= kAdGapSeconds;
}

// An unknown kind leaves PathConfig::adType() at its previous value, but the gap still restarts
// and both events still go out.
void CZelmor::OnShowInterstitial(const std::string& _adType) {
    startAdsTime = Now();
    if (const auto type = EnumParse<GlobalEnum::AdsType>(_adType)) {
        PathConfig::adType() = *type;
    } else {
        Tools::Debug(GlobalEnum::DebugColor::Red, "interstitial of an unknown ad kind: " + _adType);
    }
    EventManager::OnAdsPlaying().BroadCastEvent(true);
    EventManager::OnAddEndPos().BroadCastEvent(GlobalEnum::AppEndPos::Interstitial);
}

// Videos are paced by startAdsTime_Reward, apart from the interstitials' startAdsTime. An accepted
// request restarts the gap even when no network is installed.
void CZelmor::ShowRewardVideoByCdnPassLevel(GlobalEnum::AdsType packetType) {
    const float now = Now();
    if (!(now - startAdsTime_Reward > kAdGapSeconds)) {
        return;
    }
    startAdsTime_Reward = now;
    if (m_adNetwork) {
        m_adNetwork->ShowRewarded(static_cast<int>(packetType));
    }
}

// The first call of a new day refills the quota: with "2024/5/3" and 2 stored, a call on 2024/5/4
// writes the new date and 7, the default quota, and returns 7. With nothing stored, the year 2000
// default differs from today and leads to the same refill.
int CZelmor::GetTodayOguryRemainCount() {
    platform::Prefs& prefs = StoreBackend::Prefs();
    const std::string today = ShortDate(Today());
    const std::string stored = prefs.GetString(kOguryDateKey, ShortDate(DateTime(2000, 1, 1)));
    const int count = prefs.GetInt(kOguryCountKey, oguryEverydayCount);
    if (stored == today) {
        return count;
    }
    prefs.SetString(kOguryDateKey, today);
    prefs.SetInt(kOguryCountKey, oguryEverydayCount);
    prefs.Save();
    return oguryEverydayCount;
}

// Takes one from the stored count and stops at 0, so 7 becomes 6 and 0 stays 0. A missing count is
// read as the full quota.
void CZelmor::OnOguryAdsLoaded() {
    platform::Prefs& prefs = StoreBackend::Prefs();
    const int count = prefs.GetInt(kOguryCountKey, oguryEverydayCount);
    prefs.SetString(kOguryDateKey, ShortDate(Today()));
    prefs.SetInt(kOguryCountKey, count > 0 ? count - 1 : 0);
    prefs.Save();
}

void CZelmor::OnShowBanner() {
    if (m_adNetwork) {
        m_adNetwork->ShowBanner();
    }
}

void CZelmor::OnHideBanner() {
    if (m_adNetwork) {
        m_adNetwork->HideBanner();
    }
}

namespace {

// The native ad's band in screen pixels, origin top left: the screen's width less a margin, a
// fifth of its height, above the bottom.
struct NativeArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// A 1080 by 1920 screen gives width 1000, height 384, x 40 and y 1920 - 384 - 120 = 1416. Without
// a device the area is all zeros.
NativeArea NativeAdArea() {
    constexpr int kMargin = 40;
    constexpr int kBottomGap = 120;
    const platform::Device* device = HostDevice();
    if (device == nullptr) {
        return {};
    }
    const int width = device->screenWidth() - 2 * kMargin;
    const int height = device->screenHeight() / 5;
    return {kMargin, device->screenHeight() - height - kBottomGap, width, height};
}

}  // namespace

// The counter rises for each request, with or without a network, so nativeLoads() tells how often
// a load was asked for.
void CZelmor::LoadNativeAD() {
    ++m_nativeLoads;
    if (m_adNetwork) {
        const NativeArea area = NativeAdArea();
        m_adNetwork->LoadNative(area.width, area.height);
    }
}

// Showing waits for RequestPermissions, so an installation's first request does not show the ad at
// once. The network and the area are read inside the callback, because either may have changed by
// the time it runs.
void CZelmor::ShowNativeAD() {
    RequestPermissions(engine::Action::Keyed(this, [this] {
        if (m_adNetwork) {
            const NativeArea area = NativeAdArea();
            m_adNetwork->ShowNative(area.x, area.y, area.width, area.height);
        }
    }));
}

void CZelmor::HideNative() {
    if (m_adNetwork) {
        m_adNetwork->HideNative();
    }
}

bool CZelmor::IsAvailableNative() {
    return m_adNetwork != nullptr && m_adNetwork->IsNativeReady();
}

// 160 dpi is one pixel per point. At 480 dpi, 100 pixels are 100 / 3, cut to 33.
int CZelmor::pixel2Dp(int p) {
    const platform::Device* device = HostDevice();
    const float dpi = device ? device->dpi() : 0.0f;
    if (dpi <= 0.0f) {
        return p;  // no screen density known: one pixel per point
    }
    return static_cast<int>(static_cast<float>(p) / (dpi / 160.0f));
}

// Offsets from the right and bottom edges: 1080 by 1920 gives (900, 1220). Without a device the
// result is negative, (-180, -700).
engine::Vector2 CZelmor::AdsPositionInMainUI() {
    const platform::Device* device = HostDevice();
    const float width = device ? static_cast<float>(device->screenWidth()) : 0.0f;
    const float height = device ? static_cast<float>(device->screenHeight()) : 0.0f;
    return {width - 180.0f, height - 700.0f};
}

engine::Vector2 CZelmor::AdsPositionInPlay() {
    return {270.0f, 30.0f};
}
