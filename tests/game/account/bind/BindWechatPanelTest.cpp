// The WeChat binding panel: the consent tick gates the authorisation, the two policy pages
// open in the browser, the host's answer binds the code on the server, and reopening keeps
// one handler per button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "game/account/bind/BindWechat.h"
#include "game/account/bind/BindWechatPanel.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/utils/Log.h"
#include "game/net/CWebRequest.h"
#include "game/persistence/StoreBackend.h"
#include "game/ui/UI.h"
#include "platform/api/HttpClient.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/image/ImageCodecs.h"
#include "tests/support/WidgetTap.h"

namespace {

// Keeps every request and never answers.
class SilentHttp final : public platform::HttpClient {
public:
    std::vector<platform::HttpRequest> requests;
    std::shared_ptr<platform::HttpCall> Send(platform::HttpRequest request) override {
        requests.push_back(request);
        // The call is handed back unfinished, so whoever sent the request stays waiting for its
        // answer.
        return std::make_shared<platform::HttpCall>();
    }
    void Poll() override {}
    void Cancel(const std::shared_ptr<platform::HttpCall>& call) override {
        // Cancelling finishes the call with status 0 and an error text, so it does not stay
        // pending.
        call->Finish(platform::HttpResponse{0, {}, {}, "cancelled"});
    }
};

struct BindWechatPanelTest : ::testing::Test {
    // Declared before the host: members are built in this order, so the world exists when
    // Engine::Current() is called for the host.
    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    UIManager* ui = nullptr;
    SilentHttp http;

    BindWechatPanelTest() {
        // The store is given the codec's address, so the codec is static and outlives each test's
        // fixture.
        static const platform::StdImageCodec codec;
        engine::AssetStore::Current().SetImageCodec(&codec);
        // The game log stays out of the user's data directory.
        GameLog::Current().writeToFile = false;
        // Preferences live in memory, so a test starts without stored values and leaves none
        // behind.
        StoreBackend::InstallPrefs(std::make_unique<platform::MemoryPrefs>());
        RegisterUiKinds();
        CWebRequest::InstallHttpClient(&http);
        host.RunFrames(1);
        ui = UIManager::Instance();
    }
    // The destructor body runs before the members are destroyed, so the client is withdrawn while
    // http still exists.
    ~BindWechatPanelTest() override { CWebRequest::InstallHttpClient(nullptr); }

    BindWechatPanel* Open() {
        OpenBindWechatPanel();
        host.RunFrames(2);  // the first open waits for the template
        return ui->GetPanel<BindWechatPanel>();
    }
    void Tap(engine::ui::Button* button) {
        test_support::TapWidget(button->node(), engine::Time::Current().time);
    }
    // Counts since the fixture was built, not since the last tap, by adding each comparison as 0
    // or 1.
    int WechatCalls() {
        int n = 0;
        for (const auto& call : host.hostActivity().calls) {
            n += call.method == "WechatLogin";
        }
        return n;
    }
    // Filters by address, so other requests sent through the same client do not disturb the count.
    std::vector<platform::HttpRequest> BindRequests() const {
        std::vector<platform::HttpRequest> out;
        for (const auto& r : http.requests) {
            if (r.url.find("/user/bindWechat") != std::string::npos) {
                out.push_back(r);
            }
        }
        return out;
    }
};

TEST_F(BindWechatPanelTest, BindWaitsForTheTickAndTheTickTogglesBack) {
    BindWechatPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    BindWechatPanelCtrl* ctrl = panel->Ctrl();
    ASSERT_NE(ctrl, nullptr);
    // Kept to compare with the state after two taps further down.
    const bool built = ctrl->AgreeObj->activeSelf();
    EXPECT_FALSE(built) << "consent is the player's own act";

    // Without the tick this tap must neither reach the host nor leave the panel waiting for a
    // code.
    Tap(ctrl->BindBtn);
    EXPECT_EQ(WechatCalls(), 0);
    EXPECT_FALSE(panel->waitingForCode());
    EXPECT_TRUE(ui->IsOpen(panel));

    Tap(ctrl->AgreeBtn);
    EXPECT_TRUE(ctrl->AgreeObj->activeSelf());
    Tap(ctrl->AgreeBtn);
    EXPECT_EQ(ctrl->AgreeObj->activeSelf(), built) << "two taps restore the first state";

    Tap(ctrl->AgreeBtn);
    Tap(ctrl->BindBtn);
    EXPECT_EQ(WechatCalls(), 1);
    EXPECT_TRUE(panel->waitingForCode());
    EXPECT_TRUE(ui->IsOpen(panel)) << "the panel stays until the player closes it";
}

TEST_F(BindWechatPanelTest, ThePolicyButtonsOpenTheirPagesInTheBrowser) {
    BindWechatPanel* panel = Open();
    Tap(panel->Ctrl()->YinSiBtn);
    Tap(panel->Ctrl()->XieYiBtn);
    // Comparing whole lists checks the order as well, and that each tap opened one page.
    EXPECT_EQ(host.fakeDevice().openedUrls,
              (std::vector<std::string>{GlobalConfig::YinSiUrl(), GlobalConfig::XieYiUrl()}));
}

TEST_F(BindWechatPanelTest, TheAuthorisationAnswerBindsItsCodeOnce) {
    BindWechatPanel* panel = Open();
    // False means that the answer was not taken, because no binding is waiting for one.
    EXPECT_FALSE(TakeWechatBindResult("0", "CODE-1")) << "no binding asked for it yet";
    Tap(panel->Ctrl()->AgreeBtn);
    Tap(panel->Ctrl()->BindBtn);
    // Status "0" with a code is the success case. Taking it ends the wait, so CODE-2 below is
    // turned away although the panel is still open.
    ASSERT_TRUE(TakeWechatBindResult("0", "CODE-1"));
    host.RunFrames(1);
    const auto requests = BindRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_NE(requests[0].body.find("code=CODE-1"), std::string::npos) << requests[0].body;
    EXPECT_FALSE(TakeWechatBindResult("0", "CODE-2")) << "the next answer is a login's again";
    EXPECT_TRUE(ui->IsOpen(panel));
}

TEST_F(BindWechatPanelTest, ARefusedAuthorisationSendsNothing) {
    BindWechatPanel* panel = Open();
    for (const char* status : {"-1", "-2", "-3"}) {
        SCOPED_TRACE(status);
        Tap(panel->Ctrl()->AgreeBtn);
        Tap(panel->Ctrl()->BindBtn);
        Tap(panel->Ctrl()->AgreeBtn);  // back to unticked for the next round
        // A refusal is still taken as the binding's answer, hence true, but it just ends the wait.
        // Clearing the tick after the Bind tap does not cancel that wait.
        EXPECT_TRUE(TakeWechatBindResult(status, ""));
        EXPECT_FALSE(panel->waitingForCode());
    }
    // Gives a request time to go out before the list is checked for being empty.
    host.RunFrames(1);
    EXPECT_TRUE(BindRequests().empty());
}

TEST_F(BindWechatPanelTest, ReopeningKeepsOneHandlerPerButtonAndTheBuiltTick) {
    BindWechatPanel* panel = Open();
    // Fetched once and used after the panel is opened again, so this test also relies on the panel
    // keeping its widgets when it closes.
    BindWechatPanelCtrl* ctrl = panel->Ctrl();
    Tap(ctrl->AgreeBtn);
    Tap(ctrl->BindBtn);
    Tap(ctrl->CloseBtn);
    host.RunFrames(1);
    EXPECT_FALSE(ui->IsOpen(panel));
    // The Bind tap had left the panel waiting, so it is the closing that dropped the wait.
    EXPECT_FALSE(TakeWechatBindResult("0", "LATE")) << "a closed panel binds nothing";
    // With the first and the last Open this makes four openings. If each one added a handler
    // without removing the old one, the counts below would be 4 and not 1.
    for (int i = 0; i < 2; ++i) {
        Open();
        host.RunFrames(1);
        panel->Close();
        host.RunFrames(1);
    }
    Open();
    EXPECT_FALSE(ctrl->AgreeObj->activeSelf()) << "the tick is back as built";
    for (engine::ui::Button* button :
         {ctrl->CloseBtn, ctrl->BindBtn, ctrl->AgreeBtn, ctrl->YinSiBtn, ctrl->XieYiBtn}) {
        EXPECT_EQ(UIEvent::Get(button->node())->OnPointerClickrNotify.size(), 1u);
    }
    Tap(ctrl->AgreeBtn);
    Tap(ctrl->BindBtn);
    // One call from the tap before the first close and one from this tap. Doubled handlers would
    // push the total higher.
    EXPECT_EQ(WechatCalls(), 2) << "one authorisation per tap";
}

}  // namespace
