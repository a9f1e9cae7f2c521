/*
 * Checks when ads may be shown and that the requests reach the ad network. A recording network is
 * plugged into the bridge, the fixture's clock is set by hand, and the tests compare what the
 * network was asked for with the times the bridge keeps. Interstitials and level videos are paced
 * by separate time stamps and treat the thirtieth second differently. The daily quota, the screen
 * geometry and a stored button source are checked as well.
 */
#include <string>
#include <utility>
#include <vector>

#include "game/persistence/StoreBackend.h"
#include "platform/api/AdNetwork.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/game/economy/zelmor/ZelmorFixture.h"

namespace {

using Ads = GlobalEnum::AdsType;

// Notes each request and shows nothing. It drops the listener, so no event of an ad ever comes
// back from it; tests that need one call the bridge directly.
struct RecordingNetwork : platform::AdNetwork {
    std::vector<int> rewarded;
    int bannerShows = 0;
    int bannerHides = 0;
    void SetListener(platform::AdNetworkListener*) override {}
    void ShowRewarded(int adType) override { rewarded.push_back(adType); }
    void ShowInterstitial(const std::string&) override {}
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }
    bool nativeReady = false;
    int nativeShows = 0;
    int nativeHides = 0;
    // Ready at once, so a test can load and ask in the next line without running frames.
    void LoadNative(int, int) override { nativeReady = true; }
    bool IsNativeReady() const override { return nativeReady; }
    void ShowNative(int, int, int, int) override { ++nativeShows; }
    void HideNative() override { ++nativeHides; }
};

struct CZelmorPacingTest : ZelmorTest {
    RecordingNetwork network;
    CZelmorPacingTest() { zelmor->SetAdNetwork(&network); }
    // Detaches while the network member still exists: the body of a destructor runs before the
    // members are destroyed, and the base with the bridge goes last.
    ~CZelmorPacingTest() override { zelmor->SetAdNetwork(nullptr); }
};

TEST_F(CZelmorPacingTest, InterstitialsMayFollowExactlyThirtySecondsAfterTheLastAd) {
    SetClock(100.0);
    // Giving up a video counts as the end of an ad and starts the wait at 100, so the first
    // allowed moment is 130.
    zelmor->rewardGiveup(0);
    const std::vector<std::pair<double, bool>> cases{
        {100.0, false}, {129.5, false}, {130.0, true}, {131.0, true}};
    for (const auto& [at, allowed] : cases) {
        SetClock(at);
        EXPECT_EQ(zelmor->IsShowInterstitial(), allowed) << at;
    }
}

// Here the limit itself is still too early, unlike for interstitials, where exactly 30 seconds are
// enough.
TEST_F(CZelmorPacingTest, LevelVideosNeedMoreThanThirtySeconds) {
    SetClock(40.0);
    zelmor->ShowRewardVideoByCdnPassLevel(Ads::PassLevel);
    EXPECT_EQ(network.rewarded, std::vector<int>{1});
    // Level videos have their own time stamp, apart from startAdsTime, which the interstitials go
    // by.
    EXPECT_FLOAT_EQ(zelmor->startAdsTime_Reward, 40.0f);

    SetClock(70.0);  // exactly 30 s later: not yet
    zelmor->ShowRewardVideoByCdnPassLevel(Ads::PassLevel);
    EXPECT_EQ(network.rewarded.size(), 1u);
    // A refused request must not move the time stamp, or repeated tries would push the next video
    // further and further away.
    EXPECT_FLOAT_EQ(zelmor->startAdsTime_Reward, 40.0f);

    // 30.5 seconds after the video at 40. The wait is shared by the kinds: the one before was
    // PassLevel, this one is Lucky.
    SetClock(70.5);
    zelmor->ShowRewardVideoByCdnPassLevel(Ads::Lucky);
    EXPECT_EQ(network.rewarded, (std::vector<int>{1, 3}));
}

TEST_F(CZelmorPacingTest, InterstitialShownRestartsThePacingAndNamesTheKind) {
    std::vector<GlobalEnum::AppEndPos> ends;
    auto release =
        EventManager::OnAddEndPos().Subscribe(engine::Delegate<void(GlobalEnum::AppEndPos)>::Keyed(
            this, [&](GlobalEnum::AppEndPos p) { ends.push_back(p); }));
    SetClock(55.0);
    // The kind arrives as text and has to be turned into the enum value that later steps read.
    zelmor->OnShowInterstitial("Bubble");
    EXPECT_EQ(PathConfig::adType(), Ads::Bubble);
    EXPECT_FLOAT_EQ(zelmor->startAdsTime, 55.0f);
    // No time has passed since the ad, so the next one is refused at once.
    EXPECT_FALSE(zelmor->IsShowInterstitial());
    EXPECT_EQ(ends, std::vector<GlobalEnum::AppEndPos>{GlobalEnum::AppEndPos::Interstitial});
    release->Release();
}

TEST_F(CZelmorPacingTest, RequestAndBannerReachTheNetwork) {
    zelmor->OnShowRewardVideo(Ads::Daily, {});
    // The network gets the kind as its plain enum number, 5 for Daily.
    EXPECT_EQ(network.rewarded, std::vector<int>{5});
    zelmor->OnShowBanner();
    zelmor->OnHideBanner();
    EXPECT_EQ(network.bannerShows, 1);
    EXPECT_EQ(network.bannerHides, 1);
}

TEST_F(CZelmorPacingTest, NativeAdsReachTheNetworkAfterThePermissionRequest) {
    EXPECT_FALSE(zelmor->IsAvailableNative());
    zelmor->LoadNativeAD();
    ASSERT_TRUE(zelmor->IsAvailableNative());
    // The first permission request of an installation waits for the platform's dialog.
    zelmor->ShowNativeAD();
    // The call above was spent on the permission request, so the ad was not shown and has to be
    // asked for again.
    EXPECT_EQ(network.nativeShows, 0);
    zelmor->ShowNativeAD();
    EXPECT_EQ(network.nativeShows, 1);
    zelmor->HideNative();
    EXPECT_EQ(network.nativeHides, 1);
}

TEST_F(CZelmorPacingTest, InterstitialAfterAVideoFollowsTheSwitch) {
    EXPECT_FALSE(zelmor->OnCloseRewardShowInters());
    // The switch is a text, not a bool, and it is read on each call, so a changed config takes
    // effect at once.
    config->isOpenShowIntersOnCloseReward = "true";
    EXPECT_TRUE(zelmor->OnCloseRewardShowInters());
}

TEST_F(CZelmorPacingTest, SecondaryNetworkQuotaResetsDailyAndStopsAtZero) {
    // The fixture's bridge takes the date from this field, so a change of day needs no real clock.
    zelmor->today = DateTime(2024, 3, 9);
    EXPECT_EQ(zelmor->GetTodayOguryRemainCount(), 7);
    // Nine loads against a quota of 7: the last two must not take the count below 0.
    for (int i = 0; i < 9; ++i) {
        zelmor->OnOguryAdsLoaded();
    }
    EXPECT_EQ(zelmor->GetTodayOguryRemainCount(), 0);
    zelmor->OnOguryAdsLoaded();
    // Looks at the stored value too, since the getter alone could hide a negative number.
    EXPECT_EQ(StoreBackend::Prefs().GetInt("ogury_remain_count"), 0);

    zelmor->today = DateTime(2024, 3, 10);
    // A new date brings back the full 7, although the stored count was 0.
    EXPECT_EQ(zelmor->GetTodayOguryRemainCount(), 7);
    zelmor->OnOguryAdsLoaded();
    EXPECT_EQ(zelmor->GetTodayOguryRemainCount(), 6);
}

// Works on a bare bridge with a headless device in place of the fixture. At 420 dots per inch, 300
// pixels are 300 / 2.625 = 114.28, cut to 114.
TEST(CZelmorGeometryTest, AdAreasFollowTheScreen) {
    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    host.fakeDevice().width = 1080;
    host.fakeDevice().height = 1920;
    CZelmor bridge;
    const std::vector<std::pair<float, int>> densities{{480.0f, 100}, {420.0f, 114}, {160.0f, 300}};
    for (const auto& [dpi, points] : densities) {
        host.fakeDevice().dotsPerInch = dpi;
        EXPECT_EQ(bridge.pixel2Dp(300), points) << dpi;  // the whole part of 300 / (dpi / 160)
    }
    // Computed for the screen of 1080 by 1920, with the density of 160 that the last pass of the
    // loop left.
    EXPECT_EQ(bridge.AdsPositionInMainUI(), engine::Vector2(900.0f, 1220.0f));
    EXPECT_EQ(bridge.AdsPositionInPlay(), engine::Vector2(270.0f, 30.0f));
}

TEST_F(CZelmorPacingTest, PlayButtonSourceIsKeptInThePreferences) {
    CZelmor::SetPlayADBtnType(CZelmor::PlayADBtnDirect);
    // The blank at the end belongs to the stored value; code that compares it has to include the
    // blank.
    EXPECT_EQ(StoreBackend::Prefs().GetString("PlayADBtnType"), "direct ");
    EXPECT_EQ(CZelmor::PlayADBtnType(), "direct ");
}

}  // namespace
