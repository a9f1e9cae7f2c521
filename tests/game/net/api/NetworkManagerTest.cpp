// The answer handling of the login and user endpoints, with the follow-up requests they make
// checked on the wire.

#include <gtest/gtest.h>

#include "game/economy/CZelmor.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/net/NetTips.h"
#include "game/persistence/PlayerDataMgr.h"
#include "tests/game/net/NetFixture.h"
#include "tests/support/CaptureServer.h"

namespace {

// Takes the place of the game's analytics object and notes login results, so a test can read the
// reason passed on and not just the lines that reach the sink.
struct RecordingAnalytics : CAnalytics {
    std::vector<std::string> failReasons;
    int logins = 0;
    void OnLoginFail(const std::string& reason) override { failReasons.push_back(reason); }
    void OnLoginSucceed() override { ++logins; }
};

class NetworkManagerTest : public NetTest {
protected:
    NetworkManagerTest() {
        // Login, user and real-name addresses all lead to the capture server, which is a member
        // and so is already running its constructor's result when this body starts.
        globalData::formalUrl() = server.BaseUrl();
        globalData::briselResUrl() = server.BaseUrl();
        DeploymentSettings::Current().RealNameUrl = server.BaseUrl() + "/anti/identity/check";
        auto standIn = std::make_unique<RecordingAnalytics>();
        // The plain pointer is taken before the move, since standIn is empty afterwards.
        // CAnalytics owns the object from then on, and recorder only looks at it.
        recorder = standIn.get();
        CAnalytics::Install(std::move(standIn));
        // The reward bridge keeps the risk level, as the boot attaches it in the game.
        CZelmor::ListenToGameEvents();
    }

    NetworkManager& net() { return NetworkManager::Instance(); }

    // Runs frames until the server has seen `count` requests and the transport is idle.
    std::vector<CapturedRequest> WaitForRequests(std::size_t count) {
        // Waiting for an idle transport as well lets the answers come in, not just the requests go
        // out. The result is ignored: if the frames run out, the caller gets what has arrived so
        // far, so each test must check the size before it indexes.
        RunUntil([&] { return server.Requests().size() >= count && client.pending() == 0; });
        host.RunFrames(2);
        return server.Requests();
    }

    // Builds an answer in the form the handlers take, so a test can call a handler directly
    // without a round trip to the server. Without a third argument the records are JSON null.
    static webRet Answer(int code, const std::string& msg, nlohmann::json records = nullptr) {
        webRet wrj;
        wrj.code = code;
        wrj.msg = msg;
        wrj.records = std::move(records);
        return wrj;
    }

    // Looks for a piece of a line, so a test names only the fields it cares about.
    bool SinkHas(const std::string& fragment) const {
        for (const std::string& line : analytics.lines()) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    CaptureServer server;
    RecordingAnalytics* recorder = nullptr;
};

// One refusal code of the login answer with the tip the player should see. An empty tip marks a
// code that has no text of its own.
struct LoginRefusal {
    int code;
    const char* tip;
};

TEST_F(NetworkManagerTest, LoginRefusalsShowTheirTipAndReportTheReason) {
    const LoginRefusal cases[] = {{8001, "微信登录，请重新尝试~"},
                                  {7001, "当前微信已绑定过其他设备，请重新尝试~"},
                                  {9001, "当前设备已绑定过其他微信，请重新尝试~"},
                                  {5000, ""}};
    for (const LoginRefusal& c : cases) {
        // Both recorders are emptied for each case, otherwise the report of an earlier refusal
        // would satisfy the checks of a later one.
        recorder->failReasons.clear();
        analytics.Clear();
        net().OnWXLoginBack(Answer(c.code, "refused"), {});
        ASSERT_FALSE(NetTips::Shown().empty());
        // For 5000 the newest tip must be an empty one. The case before it left a text at the back
        // of the list, so this shows that a tip was added, and that the server's message "refused"
        // is not used for it.
        EXPECT_EQ(NetTips::Shown().back().text, c.tip) << c.code;
        if (*c.tip) {
            EXPECT_EQ(recorder->failReasons, std::vector<std::string>{c.tip});
        } else {
            EXPECT_TRUE(recorder->failReasons.empty());
        }
        // The login_complete report goes out for every refusal, including the one without a
        // reason.
        EXPECT_TRUE(
            SinkHas(R"("action":"login_complete","content":"window","params":{"login_first":0})"));
    }
}

TEST_F(NetworkManagerTest, LoginSendsTheCodeFormAndRedactsTheCodeInItsTrace) {
    net().WxLogin("wxcode-secret-4711");
    const auto requests = WaitForRequests(1);
    ASSERT_GE(requests.size(), 1u);
    EXPECT_EQ(requests[0].Path(), "/login");
    // The whole form is compared, so the order of its fields matters as well as their values.
    EXPECT_EQ(requests[0].body, "code=wxcode-secret-4711&examine=false&androidId=0");
    for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find("wxcode-secret-4711"), std::string::npos) << line.text;
    }
}

TEST_F(NetworkManagerTest, EmptyThirdContentMakesANewUserAndUploadsTwoAndThree) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // The local value 3 differs from the 42 in the answer, which tells later whether the first
    // record was overwritten.
    data.m_UserGameContentOne.userSave.EightiethNum = 3;
    net().loadOkNum = 0;
    net().ReadUserContentInfo(Answer(6000, "",
                                     {{"content1", R"({"userSave":{"EightiethNum":42}})"},
                                      {"content2", "{}"},
                                      {"content3", ""}}),
                              {});
    // The answer still counts towards start-up although its third text is empty and a new user is
    // made.
    EXPECT_EQ(net().loadOkNum, 1);
    EXPECT_EQ(user().cid, 1);
    EXPECT_EQ(data.m_UserGameContentTwo.cid, 1);
    EXPECT_EQ(data.m_UserGameContentOne.userSave.EightiethNum, 3);  // not loaded
    // The new user's third record is stamped with the current day of the server clock, not left
    // blank.
    EXPECT_EQ(data.m_UserGameContentThree.userLastLoginDay,
              Tools::getDateName(Tools::GetServerDate()));
    const auto requests = WaitForRequests(2);
    ASSERT_EQ(requests.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(requests[i].Path(), "/user/content/update");
        // A position of 0 means the body starts with this text. For i = 0 it is "content2=%7B",
        // where %7B is the encoded opening brace of a JSON object. The first record is not
        // uploaded.
        EXPECT_EQ(requests[i].body.rfind("content" + std::to_string(i + 2) + "=%7B", 0), 0u)
            << requests[i].body;
    }
}

struct ContentCase {
    const char* content2;
    bool counts;           // the answer counts as a start-up answer
    int checkinDays;       // record two after the answer
    const char* logNames;  // a red line naming the record and member, or ""
};

// Only a content text that is not a JSON object fails; a member of the wrong type costs that
// member alone.
TEST_F(NetworkManagerTest, ContentAnswerCountsOnlyWhenEveryTextReads) {
    // A number written as the text "7" is still read as 7. An object in place of the number leaves
    // 0 and logs the member, while totalFinishNum beside it still loads as 12. Cut-off JSON, plain
    // text and an array fail as a whole, so nothing of record two is taken and the answer does not
    // count.
    const ContentCase cases[] = {
        {R"({"checkinDays":"7","totalFinishNum":12})", true, 7, ""},
        {R"({"checkinDays":{"days":7},"totalFinishNum":12})", true, 0,
         "UserGameContentTwo.checkinDays"},
        {R"({"checkinDays":7,)", false, 0, ""},
        {R"(not a record)", false, 0, ""},
        {R"([{"checkinDays":7}])", false, 0, ""},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.content2);
        PlayerDataMgr& data = PlayerDataMgr::Instance();
        // Resets the records, so that the 7 and 12 loaded by the first case cannot pass for
        // results of a later one.
        data.OnInitData();
        net().loadOkNum = 0;
        net().ReadUserContentInfo(Answer(6000, "",
                                         {{"content1", R"({"userSave":{"EightiethNum":42}})"},
                                          {"content2", c.content2},
                                          {"content3", "{}"}}),
                                  {});
        EXPECT_EQ(net().loadOkNum, c.counts ? 1 : 0);
        EXPECT_EQ(data.m_UserGameContentOne.userSave.EightiethNum, 42);  // the others still load
        EXPECT_EQ(data.m_UserGameContentTwo.checkinDays, c.checkinDays);
        EXPECT_EQ(data.m_UserGameContentTwo.totalFinishNum, c.counts ? 12 : 0);
        if (*c.logNames) {
            bool named = false;
            for (const std::string& line : log.Texts(LogLevel::Info)) {
                // The line must begin with the red colour tag and also name the member. It is
                // looked for among the Info lines, as the colour and not the level marks it.
                named = named || (line.rfind("<color=#ff0000ff>", 0) == 0 &&
                                  line.find(c.logNames) != std::string::npos);
            }
            EXPECT_TRUE(named);
        }
    }
}

TEST_F(NetworkManagerTest, AccountAnswerCountsAndRaisesTheRefreshEvents) {
    int refreshes = 0;
    auto release = EventManager::OnUserAccountInfoRefresh().Subscribe(
        engine::Action::Keyed(this, [&refreshes] { ++refreshes; }));
    net().ReadUserAccountInfo(Answer(6000, "", {{"cashWithdrawAvailable", 1.5}}), {});
    // The counter is not reset in this test, so the check relies on it starting at 0.
    EXPECT_EQ(net().loadOkNum, 1);
    EXPECT_EQ(refreshes, 1);
    // The one field cashWithdrawAvailable feeds both the player's amount and the
    // withdraw_lefttimes value in the analytics line below.
    EXPECT_FLOAT_EQ(PlayerDataMgr::Instance().m_UserAccountInfoData.userAmount(), 1.5f);
    EXPECT_TRUE(SinkHas(R"("withdraw_lefttimes":1.5)"));

    // A malformed user info record is ignored without counting.
    net().ReadUSerInfo(Answer(6000, "", {{"openId", 12}}), {});
    EXPECT_EQ(net().loadOkNum, 1);
}

TEST_F(NetworkManagerTest, BindingOwnedElsewhereLogsInOnceAgainBeforeAnyTip) {
    server.Script({{200, {}, R"({"code":6000,"msg":"","records":{}})"}});
    // Counting from here shows that the whole exchange adds exactly one tip, the one at its end.
    const std::size_t tipsBefore = NetTips::Shown().size();
    // The code 6000 alone does not finish the binding here: the refreshUid in the records leads to
    // a second login with that uid.
    net().BindWechatBack(Answer(6000, "", {{"refreshUid", "uid-77"}}), {});
    auto requests = WaitForRequests(1);
    ASSERT_GE(requests.size(), 1u);
    EXPECT_EQ(requests[0].Path(), "/login");
    EXPECT_EQ(requests[0].body, "type=refresh&uid=uid-77");
    // Its answer refreshes the four records and only then shows the tip.
    // (The empty content answer then makes a new user, whose two uploads follow.)
    requests = WaitForRequests(5);
    ASSERT_GE(requests.size(), 5u);
    std::vector<std::string> paths;
    // Request 0 is the login, so the four refreshes are requests 1 to 4 and their order is
    // checked. Uploads of the new user may already follow them, which is why the size check above
    // allows more than five.
    for (std::size_t i = 1; i < 5; ++i) {
        paths.push_back(requests[i].Path());
    }
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/user/info", "/accountV2/info", "/user/content/infoV2",
                                        "/account/withdraw/dictionary"}));
    ASSERT_EQ(NetTips::Shown().size(), tipsBefore + 1);
    EXPECT_EQ(NetTips::Shown().back().text, "登录成功");
}

TEST_F(NetworkManagerTest, RealNameCheckSignsItsBodyAndAnInvalidAnswerStillCertifies) {
    // The code says the request worked while valid says the identity did not match. The test holds
    // both outcomes: the server's message becomes the tip, and the certification status is still
    // stored as 1.
    server.Script({{200, {}, R"({"code":6000,"msg":"证件与姓名不符","records":{"valid":0}})"}});
    net().RealNameVerification("张三", "11010519491231002X");
    const auto requests = WaitForRequests(1);
    ASSERT_EQ(requests.size(), 1u);
    const CapturedRequest& r = requests[0];
    EXPECT_EQ(r.Path(), "/anti/identity/check");
    EXPECT_EQ(r.Header("Content-Type"), "application/json;charset=utf-8");
    const std::string pkg = GlobalConfig::PackageName();
    // The signature is the MD5 of key, package name, name and card number joined in this order
    // with nothing between them. OpenSSL works it out here, so the game's own MD5 is not checked
    // against itself.
    const std::string sign =
        OpenSslMd5(GlobalConfig::RealNameAppKey() + pkg + "张三" + "11010519491231002X");
    // The body is compared as text, so a change in the order of the fields fails the test even
    // where the JSON would mean the same.
    EXPECT_EQ(r.body, R"({"packageName":")" + pkg +
                          R"(","name":"张三","cardNo":"11010519491231002X","shushuDistinctId":"",)"
                          R"("sign":")" +
                          sign + R"("})");
    // The handler may need more frames after the request was seen. The result is not used because
    // the next assertion checks the same condition.
    RunUntil([] { return !NetTips::Shown().empty(); });
    ASSERT_FALSE(NetTips::Shown().empty());
    EXPECT_EQ(NetTips::Shown().back().text, "证件与姓名不符");
    EXPECT_EQ(StoreBackend::Prefs().GetInt("CertificationStatus", 0), 1);
    // The card number goes out in the request body, but no log line may repeat it.
    for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find("11010519491231002X"), std::string::npos) << line.text;
    }
}

TEST_F(NetworkManagerTest, ValidIdentityRaisesTheEventAndRefusalReportsCancel) {
    int raised = 0;
    auto release = EventManager::OnRealNameVerification().Subscribe(
        engine::Delegate<void(const IdentityInfo&)>::Keyed(
            this, [&raised](const IdentityInfo& info) { raised += info.valid; }));
    net().FcmCheckCallback(Answer(6000, "", {{"valid", 1}, {"birthday", "2000-01-01"}}), {});
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(SinkHas(R"("action":"fcm_smrz_submit")"));
    // 404 is also the code the real-name request hands over once its retry has failed, so a failed
    // connection is reported as a cancel too.
    net().FcmCheckCallback(Answer(404, ""), {});
    EXPECT_TRUE(SinkHas(R"("action":"fcm_smrz_cancel")"));
}

TEST_F(NetworkManagerTest, RiskLevelAnswerSetsTheBridgeLevelAndAlwaysCallsBack) {
    web().Config = configJson{};
    // The switch is the text "true", not a boolean. With it off, GetRiskLevel would call back at
    // once and send nothing, and the scripted answers would go unused.
    web().Config->isOpenRewardByRiskLevel = "true";
    // A level the game does not know is treated as high risk, while a refused answer without
    // records ends at low. The low_risk case after two high ones shows that the level can come
    // down again.
    const std::pair<const char*, GlobalEnum::UserRiskLevel> cases[] = {
        {R"({"code":6000,"records":"high_risk"})", GlobalEnum::UserRiskLevel::High},
        {R"({"code":6000,"records":"unknown"})", GlobalEnum::UserRiskLevel::High},
        {R"({"code":6000,"records":"low_risk"})", GlobalEnum::UserRiskLevel::Low},
        {R"({"code":5000,"msg":"no"})", GlobalEnum::UserRiskLevel::Low},
    };
    for (const auto& [answer, level] : cases) {
        server.Script({{200, {}, answer}});
        int calls = 0;
        net().GetRiskLevel(engine::Action::Keyed(this, [&calls] { ++calls; }));
        // Unlike the call with the switch off, this one needs frames to run before the answer
        // reaches the callback.
        ASSERT_TRUE(RunUntil([&calls] { return calls > 0; })) << answer;
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(CZelmor::Instance().RiskLevel, level) << answer;
    }
    EXPECT_EQ(server.Requests().back().Path(), "/user/getRiskLevel");
}

}  // namespace
