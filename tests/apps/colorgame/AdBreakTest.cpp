// The window's ad break, as a UI tree on the headless host: the card is drawn above the game and
// takes its taps, counts down on the frame clock and grants at the end; closing gives it up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/colorgame/host/AdBreak.h"
#include "apps/colorgame/host/AdBreakNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"
#include "platform/adnet/ImpressionService.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/WidgetTap.h"

namespace {

using colorgame::AdBreak;

// The transId and ecpm in this answer come back in the "completed" event that the grant test
// expects.
constexpr const char* kImpression =
    R"({"code":6000,"msg":"success","records":{"transId":"adn-9","networkName":"SandboxAds",)"
    R"("ecpm":"150.25","sign":"feed","instanceId":"desktop-rewarded"}})";

// Answers every request with the impression on the next Poll.
class CannedHttp final : public platform::HttpClient {
public:
    // Keeps a copy of the request, so that tests can count what was sent, and leaves the call open
    // until Poll.
    std::shared_ptr<platform::HttpCall> Send(platform::HttpRequest request) override {
        requests.push_back(request);
        auto call = std::make_shared<platform::HttpCall>();
        m_pending.push_back(call);
        return call;
    }
    void Poll() override {
        // The pending list is emptied before the calls finish, so a Send made while one finishes
        // joins the next Poll and does not disturb this loop.
        for (auto& call : std::exchange(m_pending, {})) {
            platform::HttpResponse response;
            response.status = 200;
            response.body.assign(kImpression, kImpression + std::string(kImpression).size());
            call->Finish(std::move(response));
        }
    }
    void Cancel(const std::shared_ptr<platform::HttpCall>&) override {}
    std::vector<platform::HttpRequest> requests;

private:
    std::vector<std::shared_ptr<platform::HttpCall>> m_pending;
};

// Writes each callback as one line of text, so a test can compare which events came, in what order
// and with what arguments, in a single vector.
class Recorder final : public platform::AdNetworkListener {
public:
    void OnRewardedStarted(int t) override { events.push_back("started " + std::to_string(t)); }
    void OnRewardedCompleted(int t, const platform::RewardedImpression& i) override {
        events.push_back("completed " + std::to_string(t) + " " + i.transId + " " + i.ecpm);
    }
    void OnRewardedFailed(int t, int code) override {
        events.push_back("failed " + std::to_string(t) + " " + std::to_string(code));
    }
    void OnRewardedClosedEarly(int t) override { events.push_back("closed " + std::to_string(t)); }
    void OnInterstitialShown(const std::string& t) override { events.push_back("inter " + t); }
    std::vector<std::string> events;
};

class AdBreakTest : public ::testing::Test {
protected:
    AdBreakTest() {
        // The tests' coordinates rest on this size: the screen's centre is 720, 1280, and the
        // placeholders are measured from 1440 and 2560.
        host.fakeDevice().width = 1440;
        host.fakeDevice().height = 2560;
        // The game beneath: a screen-wide button on a canvas of the game's top UI layer.
        engine::Node* canvas = engine::Node::Create("GameCanvas");
        auto* gameCanvas = canvas->AddComponent<engine::ui::Canvas>();
        gameCanvas->overrideSorting = true;
        gameCanvas->sortingLayer = 5;
        // One above the break's own order, so if order alone decided, the game would win and the
        // test of the break being topmost would fail.
        gameCanvas->sortingOrder = AdBreak::kSortingOrder + 1;
        canvas->AddComponent<engine::ui::CanvasScaler>();
        engine::ui::RectTransform::Ensure(canvas);
        gameButton = engine::Node::Create("GameButton", canvas);
        engine::ui::RectTransform::Ensure(gameButton).Stretch();
        gameButton->AddComponent<engine::ui::Image>();
        // Counts the taps that reach the game; the tests read it to tell whether the break took a
        // tap.
        gameButton->AddComponent<engine::ui::Button>()->AddOnClick(
            engine::Action::Keyed(this, [this] { ++gameTaps; }));
        network.SetListener(&recorder);
        host.RunFrames(1);
    }
    // A frame, then the network's poll, as the install does it each frame.
    void Run(double seconds) {
        // Turns seconds into frames at 60 a second. The added half rounds to the nearest, so 1.0 /
        // 60 gives one frame even if the product falls just under 1.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            host.RunFrames(1);
            // HTTP is polled before the network, so an answer is in place when the network looks
            // in the same round. A request sent after this line waits for the next round.
            http.Poll();
            network.Poll();
        }
    }
    // The tap carries the host's virtual time, not the wall clock.
    void Tap(engine::Node* widget) { test_support::TapWidget(widget, host.virtualClock().Now()); }
    // What a tap in the middle of the screen reaches first.
    engine::Node* TopAtCentre() { return engine::ui::EventSystem::Current().Raycast({720, 1280}); }
    // True for root itself as well as for its descendants. A null node, as when a raycast hits
    // nothing, gives false.
    static bool IsUnder(engine::Node* node, engine::Node* root) {
        for (; node != nullptr; node = node->parent()) {
            if (node == root) {
                return true;
            }
        }
        return false;
    }

    // The order of these members matters: each is built from ones above it, the service from http
    // and the network from the service, and they are destroyed in reverse.
    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    CannedHttp http;
    platform::ImpressionService service{http, "http://127.0.0.1:1/adnet/rewarded/impression"};
    // The 5.0 is the length of the break in seconds, where the countdown in the tests starts.
    colorgame::AdBreakNetwork network{&service, 5.0};
    Recorder recorder;
    engine::Node* gameButton = nullptr;
    int gameTaps = 0;
};

// Follows one rewarded break from start to grant: the game has its taps, loses them while the
// break shows, and gets them back after the reward.
TEST_F(AdBreakTest, TheCardCoversTheGameCountsDownAndGrantsAtTheEnd) {
    AdBreak& adBreak = *network.adBreak();
    Tap(gameButton);
    EXPECT_EQ(gameTaps, 1) << "no ad break: the game takes the tap";
    EXPECT_EQ(TopAtCentre(), gameButton);

    network.ShowRewarded(1);
    EXPECT_TRUE(recorder.events.empty()) << "the listener hears it in the frame loop";
    Run(1.0 / 60);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"started 1"});
    ASSERT_TRUE(adBreak.showing());
    EXPECT_TRUE(IsUnder(TopAtCentre(), adBreak.card())) << "the break is drawn topmost";
    // Around the card too, the shade takes the touches.
    EXPECT_EQ(engine::ui::EventSystem::Current().Raycast({40, 40}), adBreak.shade());
    Tap(gameButton);
    EXPECT_EQ(gameTaps, 1) << "the tap meant for the game is taken by the break";
    EXPECT_EQ(adBreak.secondsLeft(), 5);

    // 120 more frames take 2 of the 5 seconds, so the count stands at 3.
    Run(2.0);
    EXPECT_EQ(adBreak.secondsLeft(), 3);
    EXPECT_TRUE(http.requests.empty()) << "no reward before the end";
    // Together with the earlier 1 + 120 frames, these 180 make 301, one more than the 300 of a
    // five-second break, so the end is surely reached.
    Run(3.0);
    EXPECT_FALSE(adBreak.showing());
    ASSERT_EQ(http.requests.size(), 1u);
    // The request has only just been sent; these two frames let its answer arrive and reach the
    // listener.
    Run(2.0 / 60);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started 1", "completed 1 adn-9 150.25"}));
    Tap(gameButton);
    EXPECT_EQ(gameTaps, 2) << "the game has its taps back";
}

// Closes a break after 2 of its 5 seconds and checks that neither a request nor a completed event
// follows.
TEST_F(AdBreakTest, ClosingBeforeTheEndGivesTheRewardUp) {
    AdBreak& adBreak = *network.adBreak();
    network.ShowRewarded(3);
    Run(2.0);
    // The second request is refused with code 1003 while break 3 goes on, so its failure is
    // recorded before the close of 3.
    network.ShowRewarded(4);  // one break at a time
    Run(1.0 / 60);
    Tap(adBreak.closeButton());
    Run(1.0 / 60);
    EXPECT_FALSE(adBreak.showing());
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"started 3", "failed 4 1003", "closed 3"}));
    // Longer than what was left of the countdown: a timer still running after the close would show
    // up as a request or a fourth event.
    Run(5.0);
    EXPECT_TRUE(http.requests.empty()) << "a closed break earns nothing";
    EXPECT_EQ(recorder.events.size(), 3u);
}

TEST_F(AdBreakTest, BannerAndNativeShowAsPlaceholdersWhereTheGamePutsThem) {
    AdBreak& adBreak = *network.adBreak();
    network.ShowBanner();
    ASSERT_TRUE(adBreak.boxShown(AdBreak::Box::Banner));
    auto* rect = engine::ui::RectTransform::Of(adBreak.box(AdBreak::Box::Banner));
    // Anchored positions are in canvas units; multiplied by the canvas scale they can be compared
    // in screen pixels.
    const float scale = engine::ui::Canvas::RootOf(adBreak.node())->scaleFactor();
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x * scale, 1440 - 180);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y * scale, 2560 - 700);
    network.HideBanner();
    EXPECT_FALSE(adBreak.boxShown(AdBreak::Box::Banner));

    // Showing before loading leaves the box hidden, so the same call is made again once LoadNative
    // has made the ad ready.
    network.ShowNative(270, 30, 900, 300);
    EXPECT_FALSE(adBreak.boxShown(AdBreak::Box::Native)) << "nothing loaded yet";
    network.LoadNative(900, 300);
    EXPECT_TRUE(network.IsNativeReady());
    network.ShowNative(270, 30, 900, 300);
    ASSERT_TRUE(adBreak.boxShown(AdBreak::Box::Native));
    rect = engine::ui::RectTransform::Of(adBreak.box(AdBreak::Box::Native));
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x * scale, 270);
    // The expected y is the screen height less the given y and height: 2560 - (30 + 300) = 2230.
    // The x of 270 passes through unchanged.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y * scale, 2560 - 330);
    // Placeholders leave the game its taps.
    Tap(gameButton);
    // The count starts from 0 here, since each test gets a fresh fixture.
    EXPECT_EQ(gameTaps, 1);
}

}  // namespace
