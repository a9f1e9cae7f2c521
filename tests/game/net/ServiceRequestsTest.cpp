// The unsigned service requests on the file-serving fake client: time-outs, retries with
// their waits, and what reaches the handlers after the budget is spent.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/AppPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/framework/utils/Log.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/persistence/globalData.h"
#include "platform/fakehttp/FakeHttpClient.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/image/ImageCodecs.h"

namespace {

// Runs the service requests against a fake client in simulated frames, so the waits before retries
// are measured in engine time and no real server is needed.
class ServiceRequestsTest : public ::testing::Test {
protected:
    ServiceRequestsTest() {
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
        globalData::MobDNAUrlHead() = "http://rta.test/rta/query";
        // The codec goes in beside the client because the avatar test needs downloaded bytes
        // decoded into a picture.
        CWebRequest::InstallHttpClient(&http, &codec);
    }
    // The destructor body runs before the members are destroyed, so the transport lets go of the
    // client while http still exists.
    ~ServiceRequestsTest() override { CWebRequest::InstallHttpClient(nullptr); }

    CWebRequest& web() { return *CWebRequest::Instance(); }

    void Run(engine::Routine routine) {
        const engine::RoutineHandle handle = web().StartCoroutine(std::move(routine));
        // The limit of 600 frames turns a routine that never ends into a failed assertion instead
        // of an endless loop. That assertion leaves only this helper, and the calling test goes on
        // to its own checks.
        for (int i = 0; i < 600 && handle.IsRunning(); ++i) {
            host.RunFrames(1);
        }
        ASSERT_FALSE(handle.IsRunning());
    }

    // The world is declared first, so it exists before the host asks for the current engine, and
    // it is destroyed after the members below.
    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    platform::FakeHttpClient http;
    platform::StdImageCodec codec;
    LogCapture log;
};

TEST_F(ServiceRequestsTest, RtaQueryRetriesThenHandsOverAnEmptyRecordWithinTheTimeLimit) {
    const std::string url = "http://rta.test/rta/query?appkey=sandboxRtaKey00001";
    http.FailWithError(url, "timed out", 5);
    int calls = 0;
    MobDNANetData got;
    // A value set beforehand lets the check for an empty r below prove that the handler delivered
    // an empty record. A default record would look the same if the handler had never run.
    got.r = "unchanged";
    const double started = engine::Time::Current().time;
    Run(web().GetMob({{"appkey", "sandboxRtaKey00001"}},
                     MobQueBack::Keyed(this, [&](MobDNANetData d) {
                         got = d;
                         ++calls;
                     })));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got.r.empty() && got.tags.empty());
    // Two requests are the first try and a single retry. The handler is called once for both
    // together, after the retry has failed too.
    EXPECT_EQ(http.RequestCount(url), 2);
    EXPECT_GE(engine::Time::Current().time - started, 0.3);  // the retry waited
    // The limit must be on the retry as well as on the first try, so every recorded request is
    // checked.
    for (const platform::HttpRequest& r : http.requests()) {
        EXPECT_EQ(r.timeoutSeconds, 30.0);
    }
    // The key is part of the query string, so a log line that quoted the full address would give
    // it away.
    for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find("sandboxRtaKey00001"), std::string::npos) << line.text;
    }
}

TEST_F(ServiceRequestsTest, RealNameCheckWaitsOneSecondBeforeItsRetryAndHasATimeLimit) {
    const std::string url = "http://id.test/anti/identity/check";
    http.FailWithStatus(url, 502, 2);
    webRet got;
    int calls = 0;
    const double started = engine::Time::Current().time;
    Run(web().POSTAuthentication("{}", url, WebSaveQueBack::Keyed(this, [&](webRet w, std::any) {
                                     got = w;
                                     ++calls;
                                 })));
    EXPECT_EQ(calls, 1);
    // The handler gets 404 although the server answered 502: once the retry has failed, the caller
    // sees this one code and not the HTTP status.
    EXPECT_EQ(got.code, 404);
    EXPECT_EQ(http.RequestCount(url), 2);
    // Engine time has to move on by at least the one-second wait between the two attempts.
    EXPECT_GE(engine::Time::Current().time - started, 1.0);
    for (const platform::HttpRequest& r : http.requests()) {
        EXPECT_EQ(r.timeoutSeconds, 30.0);
        EXPECT_EQ(r.method, "POST");
        // Stops the test before headers[0] is read from an empty list.
        ASSERT_FALSE(r.headers.empty());
        EXPECT_EQ(r.headers[0].value, "application/json;charset=utf-8");
    }
}

TEST_F(ServiceRequestsTest, RiskLevelCallsBackAtOnceWhenTheSwitchIsOff) {
    int calls = 0;
    // No frame is run after this call, so a count of 1 proves that the callback came from inside
    // it. A caller must be ready for its handler to run before GetRiskLevel returns.
    NetworkManager::Instance().GetRiskLevel(engine::Action::Keyed(this, [&calls] { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(ServiceRequestsTest, AvatarShowsTheWholePictureAndFailuresKeepTheOldOne) {
    platform::Image picture;
    picture.width = 3;
    picture.height = 2;
    // Four bytes per pixel, 24 in all. Width and height differ so that swapping them would show in
    // the size checks below.
    picture.rgba.assign(3 * 2 * 4, 0xFF);
    http.ServeBytes("http://cdn.test/a.png", codec.EncodePng(picture));
    // These bytes begin like a PNG but hold no picture, so the download succeeds and the decoding
    // fails. The address after it fails in the download itself.
    http.ServeBytes("http://cdn.test/bad.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    http.FailWithError("http://cdn.test/gone.png", "refused", 9);
    auto* widget = engine::Node::Create("avatar")->AddComponent<engine::ui::Image>();

    Run(web().LoadAvatar(widget, "http://cdn.test/a.png"));
    ASSERT_TRUE(widget->sprite);
    EXPECT_EQ(widget->sprite->size().x, 3.0f);
    EXPECT_EQ(widget->sprite->size().y, 2.0f);
    // An origin of 0, 0 together with the full 3 by 2 size means the sprite covers the whole
    // picture and not a cut-out.
    EXPECT_EQ(widget->sprite->rect().x, 0.0f);
    EXPECT_EQ(widget->sprite->rect().y, 0.0f);

    // Both failures are compared with this same sprite, so neither clearing the widget nor
    // replacing the sprite would pass.
    const auto shown = widget->sprite;
    Run(web().LoadAvatar(widget, "http://cdn.test/bad.png"));
    Run(web().LoadAvatar(widget, "http://cdn.test/gone.png"));
    EXPECT_EQ(widget->sprite, shown);
}

}  // namespace
