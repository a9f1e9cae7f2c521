// The headless ad network: each queued outcome reaches the listener in the frame loop, after the
// video's length on the virtual clock, with the impression the server answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adnet/ImpressionService.h"
#include "platform/headless/ScriptedAdNetwork.h"
#include "platform/headless/VirtualClock.h"

namespace {

using platform::ScriptedAd;
using platform::ScriptedAdNetwork;

// Nothing connects to this URL: CannedHttp answers in its place, and the tests only compare it
// with the recorded request.
constexpr const char* kImpressionUrl = "http://127.0.0.1:1/adnet/rewarded/impression";
// The adjacent literals join into one JSON object. Its record fields come back in the text of the
// completed event, with the eCPM kept as a string.
constexpr const char* kImpression =
    R"({"code":6000,"msg":"success","records":{"transId":"adn-1","networkName":"SandboxAds",)"
    R"("ecpm":"300","sign":"abc123","instanceId":"headless-rewarded"}})";

// Answers every request with one body on the next Poll, and keeps the requests.
class CannedHttp final : public platform::HttpClient {
public:
    std::shared_ptr<platform::HttpCall> Send(platform::HttpRequest request) override {
        // The request is copied here for the checks. The call is shared between the caller and
        // m_pending, which lets a later Poll finish it.
        requests.push_back(request);
        auto call = std::make_shared<platform::HttpCall>();
        m_pending.push_back(call);
        return call;
    }
    void Poll() override {
        // The pending list is emptied before any call finishes. A request sent from a completion
        // therefore waits for the next Poll and cannot disturb this loop.
        for (auto& call : std::exchange(m_pending, {})) {
            platform::HttpResponse response;
            response.status = 200;
            // The body is read at answer time, so changing it also affects requests already sent.
            response.body.assign(body.begin(), body.end());
            call->Finish(std::move(response));
        }
    }
    // Cancelling does nothing, so a cancelled call is still finished by the next Poll.
    void Cancel(const std::shared_ptr<platform::HttpCall>&) override {}

    std::string body = kImpression;
    std::vector<platform::HttpRequest> requests;

private:
    std::vector<std::shared_ptr<platform::HttpCall>> m_pending;
};

// Every callback as one line of text.
class Recorder final : public platform::AdNetworkListener {
public:
    void OnRewardedStarted(int adType) override { Add("started " + std::to_string(adType)); }
    void OnRewardedCompleted(int adType, const platform::RewardedImpression& i) override {
        // The suffix appears only for a clicked ad, so the other expected texts need not mention
        // it.
        Add("completed " + std::to_string(adType) + " " + i.transId + " " + i.networkName + " " +
            i.ecpm + " " + i.sign + " " + i.instanceId + (i.clicked ? " clicked" : ""));
    }
    void OnRewardedFailed(int adType, int code) override {
        Add("failed " + std::to_string(adType) + " " + std::to_string(code));
    }
    void OnRewardedClosedEarly(int adType) override { Add("closed " + std::to_string(adType)); }
    void OnInterstitialShown(const std::string& adType) override { Add("interstitial " + adType); }

    struct Event {
        std::string text;
        double at;
    };
    std::vector<Event> events;
    // Must be set before the first callback, because Add reads the time through it.
    const platform::VirtualClock* clock = nullptr;

private:
    void Add(std::string text) { events.push_back({std::move(text), clock->Now()}); }
};

// The defaults leave the choice to the network: a length of -1 plays its own 15 s, and a fail code
// of 0 is reported as 1001.
ScriptedAd Ad(ScriptedAd::Outcome outcome, std::string ecpm = "", double seconds = -1,
              int failCode = 0, bool clicked = false) {
    ScriptedAd ad;
    ad.outcome = outcome;
    ad.ecpm = std::move(ecpm);
    ad.seconds = seconds;
    ad.failCode = failCode;
    ad.clicked = clicked;
    return ad;
}

class ScriptedAdNetworkTest : public ::testing::Test {
protected:
    // The listener is attached in the constructor body because recorder is declared after network
    // and does not exist while network is being built.
    ScriptedAdNetworkTest() {
        recorder.clock = &clock;
        network.SetListener(&recorder);
    }
    // Frames of 1/60 s, each polling the HTTP client first, as the frame loop does.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number does not lose one. Run(1.0 / 60) gives exactly one frame.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            clock.Add(1.0 / 60);
            // With HTTP polled first, a request the network sends in its own Poll is answered one
            // frame later.
            http.Poll();
            network.Poll();
        }
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& event : recorder.events) {
            texts.push_back(event.text);
        }
        return texts;
    }

    // The order of these members matters: the service takes http, and the network takes the clock
    // and the service, so each is built before its user.
    platform::VirtualClock clock;
    CannedHttp http;
    platform::ImpressionService service{http, kImpressionUrl};
    ScriptedAdNetwork network{clock, &service};
    Recorder recorder;
};

TEST_F(ScriptedAdNetworkTest, EachOutcomeReachesTheListenerAfterItsTime) {
    // Text of a rewarded video of type 4 that the server accepted, built from the fields of
    // kImpression.
    const std::string completed = "completed 4 adn-1 SandboxAds 300 abc123 headless-rewarded";
    const struct {
        const char* name;
        ScriptedAd ad;
        std::string answer;  // of the server
        std::vector<std::string> events;
        double endsAt;  // virtual seconds of the last event, from the request
    } cases[] = {
        {"watched to the end",
         Ad(ScriptedAd::Outcome::Complete, "300", 5),
         kImpression,
         {"started 4", completed},
         5},
        {"network's own length",
         Ad(ScriptedAd::Outcome::Complete),
         kImpression,
         {"started 4", completed},
         15},
        {"clicked",
         Ad(ScriptedAd::Outcome::Complete, "300", 2, 0, true),
         kImpression,
         {"started 4", completed + " clicked"},
         2},
        {"closed early",
         Ad(ScriptedAd::Outcome::CloseEarly, "", 3),
         kImpression,
         {"started 4", "closed 4"},
         3},
        {"failed to load",
         Ad(ScriptedAd::Outcome::FailToLoad, "", -1, 77),
         kImpression,
         {"failed 4 77"},
         0},
        {"no fill", Ad(ScriptedAd::Outcome::FailToLoad), kImpression, {"failed 4 1001"}, 0},
        {"server refused",
         Ad(ScriptedAd::Outcome::Complete, "-5", 1),
         R"({"code":4000,"msg":"bad"})",
         {"started 4", "failed 4 1002"},
         1},
    };
    // The cases share one network and one clock, so each has to finish before the next is queued.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left behind. The clock keeps running, which is why times
        // are measured from askedAt.
        recorder.events.clear();
        http.requests.clear();
        http.body = c.answer;
        network.Queue(c.ad);
        const double askedAt = clock.Now();
        network.ShowRewarded(4);
        EXPECT_TRUE(recorder.events.empty()) << "nothing inside the call itself";
        // The extra half second lets the server's answer arrive and would also reveal a callback
        // that came after the expected last one.
        Run(c.endsAt + 0.5);
        EXPECT_EQ(Texts(), c.events);
        ASSERT_FALSE(recorder.events.empty());
        // The end comes no sooner than the video's length, and within a few frames of it.
        const double endedAfter = recorder.events.back().at - askedAt;
        // Frames fall on a 1/60 s grid and the server's answer takes another Poll, so the end may
        // come slightly late. Four frames allow about 0.067 s.
        EXPECT_GE(endedAfter, c.endsAt);
        EXPECT_LT(endedAfter, c.endsAt + 4.0 / 60);
        EXPECT_FALSE(network.playing());
        // Only a completed video asks the server, for its unit and the eCPM asked.
        const bool asks = c.ad.outcome == ScriptedAd::Outcome::Complete;
        ASSERT_EQ(http.requests.size(), asks ? 1u : 0u);
        if (asks) {
            EXPECT_EQ(http.requests[0].url, kImpressionUrl);
            EXPECT_NE(http.requests[0].body.find("unit=headless-rewarded"), std::string::npos);
            // The eCPM is sent exactly when the script sets one. The value -5 is sent as well, and
            // it is the server's answer that turns it down.
            EXPECT_EQ(http.requests[0].body.find("ecpm=") != std::string::npos, !c.ad.ecpm.empty())
                << http.requests[0].body;
        }
    }
}

TEST_F(ScriptedAdNetworkTest, BusyInterstitialAndNoServerAreReportedInTheFrameLoop) {
    network.Queue(Ad(ScriptedAd::Outcome::Complete, "", 1));
    network.ShowRewarded(1);
    // The first video is still waiting to start, so the second request is refused as busy with
    // code 1003.
    network.ShowRewarded(2);
    network.ShowInterstitial("PassLevel");
    EXPECT_TRUE(recorder.events.empty());
    // One frame delivers all three events. The refusal and the interstitial come before the start
    // of the first video, although that was requested first.
    Run(1.0 / 60);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"failed 2 1003", "interstitial PassLevel", "started 1"}));

    // Without an impression service the video still starts and plays, but its end is reported as
    // failure 1002, the same code as a refusal by the server.
    ScriptedAdNetwork offline(clock, nullptr);
    Recorder alone;
    alone.clock = &clock;
    offline.SetListener(&alone);
    offline.Queue(Ad(ScriptedAd::Outcome::Complete, "", 0.5));
    offline.ShowRewarded(3);
    // 40 frames are about 0.67 s, enough for the 0.5 s video to end.
    for (int i = 0; i < 40; ++i) {
        clock.Add(1.0 / 60);
        offline.Poll();
    }
    ASSERT_EQ(alone.events.size(), 2u);
    EXPECT_EQ(alone.events[1].text, "failed 3 1002");
}

}  // namespace
