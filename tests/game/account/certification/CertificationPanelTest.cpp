/*
 * Tests the real-name panel, its exit and age notices, and the gate panel, together with the age
 * rule that decides who is let in. The fixture steps the engine loop by hand and sets the server
 * date. Identity answers are mostly broadcast straight to the panel as events, while one test goes
 * through a fake HTTP client. An answer leads either to a close that runs the success action or to
 * the exit notice. Handler counts and the succeeded counter then show whether a panel has attached
 * and detached properly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "game/account/certification/CertificationGatePanel.h"
#include "game/account/certification/CertificationPanel.h"
#include "game/account/tips/TextTipsPanel.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetTips.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/UI.h"
#include "platform/api/HttpClient.h"
#include "tests/support/WidgetTap.h"

namespace {

using Mode = GlobalEnum::AuditVerificationType;

// Answers every request with one fixed body on the next poll and keeps the requests.
class OneAnswerHttp final : public platform::HttpClient {
public:
    std::string answer;
    std::vector<platform::HttpRequest> requests;
    std::shared_ptr<platform::HttpCall> Send(platform::HttpRequest request) override {
        requests.push_back(request);
        auto call = std::make_shared<platform::HttpCall>();
        m_queue.push_back(call);
        return call;
    }
    // The queue is moved out first, so a request sent while a call finishes waits for the next
    // poll and does not change the list being walked. The clear is needed because a moved-from
    // vector has no guaranteed content.
    void Poll() override {
        auto queue = std::move(m_queue);
        m_queue.clear();
        for (const auto& call : queue) {
            platform::HttpResponse response;
            // The HTTP status is 200 for each answer; a refusal is expressed in the body alone.
            response.status = 200;
            response.body.assign(answer.begin(), answer.end());
            call->Finish(std::move(response));
        }
    }
    void Cancel(const std::shared_ptr<platform::HttpCall>& call) override {
        call->Finish(platform::HttpResponse{0, {}, {}, "cancelled"});
    }

private:
    std::vector<std::shared_ptr<platform::HttpCall>> m_queue;
};

// The panel over its real template from assets/ui, with the server clock set by hand.
struct CertificationPanelTest : ::testing::Test {
    // Declared first, so the world exists before the constructor runs a frame in it.
    engine::World world;
    double now = 0.0;
    UIManager* ui = nullptr;
    int succeeded = 0;

    CertificationPanelTest() {
        Frame();
        ui = UIManager::Instance();
    }
    // Time is passed in as an absolute value, 1/60 s further on each call, so the tests do not
    // depend on the real clock.
    void Frame() {
        now += 1.0 / 60.0;
        engine::Engine::Current().loop().RunFrameAt(now);
    }
    // Ties the date to the engine time of this moment, so call it before the step whose outcome
    // depends on the date.
    void SetServerDate(DateTime date) { Tools::SetServerClock(date, engine::Time::Current().time); }
    void TapNode(engine::Node* node) { test_support::TapWidget(node, now); }
    // Opens the panel with a success action that adds to succeeded, and without a cancel action.
    // Calling it again passes a new parameter that feeds the same counter.
    CertificationPanel* Open(Mode mode) {
        auto param = std::make_shared<CertificationPanelParam>(
            mode, engine::Action::Keyed(this, [this] { ++succeeded; }));
        CertificationPanel* panel = ui->OpenPanel<CertificationPanel>(param);
        Frame();  // the first open waits for the template
        return panel;
    }
    // Gives null when the panel's control is of another type, which is why some tests assert on it
    // first.
    static CertificationPanelCtrl* Ctrl(CertificationPanel* panel) {
        return dynamic_cast<CertificationPanelCtrl*>(panel->mCtrlBase.Get());
    }
    // Broadcasts a valid identity without any request, so it reaches whoever is listening at that
    // moment. That is what lets the tests tell an attached panel from a detached one.
    static void Answer(const std::string& birthday) {
        IdentityInfo info;
        info.valid = 1;
        info.birthday = birthday;
        EventManager::OnRealNameVerification().BroadCastEvent(info);
    }
    // One handler is expected on an open panel's button and none after the close. More than one
    // would run the action several times for a single tap.
    static std::size_t TapHandlers(engine::ui::Button* button) {
        return UIEvent::Get(button->node())->OnPointerClickrNotify.size();
    }
    // Returns the texts of the tips now running, or an empty list when the tips panel does not
    // exist. It runs a frame before reading, so calling it moves the engine time on. If the cast
    // fails, the loop condition ends the loop at once.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        TextTipsPanel* toast = ui->GetPanel<TextTipsPanel>();
        if (!toast) {
            return out;
        }
        Frame();
        auto* ctrl = dynamic_cast<TextTipsPanelCtrl*>(toast->mCtrlBase.Get());
        for (std::size_t i = 0; ctrl && i < ctrl->TipsParentTrans->childCount(); ++i) {
            auto* item = ctrl->TipsParentTrans->GetChild(i)->GetComponent<TextTipItem>();
            if (item && item->running()) {
                out.push_back(item->m_Tip->text());
            }
        }
        return out;
    }
};

// 2026-12-22 is a Tuesday; 25, 26 and 27 December are Friday, Saturday and Sunday.
TEST(CertificationAgeTest, WholeYearsAndTheWeekendEveningHour) {
    struct Case {
        const char* birthday;
        DateTime server;
        int age;
        bool admitted;
    };
    // An age of 18 admits at any hour; a minor needs Friday, Saturday or Sunday from 20:00 until
    // before 21:00. Month must be compared before day: 1990-02-28 on 1 March 2026 is 36 although
    // day 1 is below 28, and 2008-12-01 on 30 November 2026 is still 17 although day 30 is above
    // 1. A birthday that cannot be read counts as age 0.
    const Case cases[] = {
        {"2008-12-22", DateTime(2026, 12, 22, 20, 30), 18, true},   // the 18th birthday
        {"2009-06-01", DateTime(2026, 12, 22, 20, 30), 17, false},  // minor on a Tuesday evening
        {"2009-06-01", DateTime(2026, 12, 26, 20, 10), 17, true},   // minor on Saturday at 20
        {"2009-06-01", DateTime(2026, 12, 25, 20, 59), 17, true},   // Friday, last minute
        {"2009-06-01", DateTime(2026, 12, 27, 21, 0), 17, false},   // Sunday, hour over
        {"2009-06-01", DateTime(2026, 12, 25, 19, 59), 17, false},  // Friday, too early
        {"2008-12-23", DateTime(2026, 12, 22, 12, 0), 17, false},   // birthday tomorrow
        {"2008-12-01", DateTime(2026, 11, 30, 12, 0), 17, false},   // birthday next month
        {"1990-02-28", DateTime(2026, 3, 1, 9, 0), 36, true},
        {"2030-01-01", DateTime(2026, 12, 22, 12, 0), 0, false},  // never below 0
        {"not a date", DateTime(2026, 12, 22, 12, 0), 0, false},
        {"", DateTime(2026, 12, 22, 12, 0), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.birthday) + " on " + Tools::getDateName(c.server));
        // Both functions are called on the class, so the rule is tested without a world or an open
        // panel.
        const int age = CertificationPanel::AgeOn(c.birthday, c.server);
        EXPECT_EQ(age, c.age);
        EXPECT_EQ(CertificationPanel::Admitted(age, c.server), c.admitted);
    }
}

TEST_F(CertificationPanelTest, EachModeShowsOnlyItsGroupAndReopeningDoesNotDoubleHandlers) {
    CertificationPanel* panel = Open(Mode::RealName);
    CertificationPanelCtrl* ctrl = Ctrl(panel);
    ASSERT_NE(ctrl, nullptr);
    // The panel is already open in the real-name mode. Each round opens it again without closing
    // it, so the same object has to swap its visible group and keep one handler per button.
    for (Mode mode : {Mode::ExitGame, Mode::AgeAppropriateTips, Mode::RealName}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // No frame is run after this call: the template was loaded by the first open, and the new
        // mode must show at once.
        ui->OpenPanel<CertificationPanel>(std::make_shared<CertificationPanelParam>(mode));
        EXPECT_TRUE(ui->IsOpen(panel));
        EXPECT_EQ(ctrl->realNameObj->activeSelf(), mode == Mode::RealName);
        EXPECT_EQ(ctrl->exitGameObj->activeSelf(), mode == Mode::ExitGame);
        EXPECT_EQ(ctrl->age_AppApproproateTipsObj->activeSelf(), mode == Mode::AgeAppropriateTips);
        for (engine::ui::Button* button : {ctrl->bindBtn, ctrl->confimBtn, ctrl->closeBtn}) {
            EXPECT_EQ(TapHandlers(button), 1u);
        }
    }
}

TEST_F(CertificationPanelTest, AnAdmittedAnswerStoresTheBirthdayClosesAndSucceedsOnce) {
    // The server date is the 18th birthday itself, the first day on which this birthday counts as
    // adult.
    SetServerDate(DateTime(2026, 12, 22, 20, 30));
    CertificationPanel* panel = Open(Mode::RealName);
    Answer("2008-12-22");
    // The birthday is stored for a minor as well, as the next test shows; being let in is decided
    // separately.
    EXPECT_EQ(PlayerDataMgr::Instance().m_UserGameContentTwo.userBirthday, "2008-12-22");
    EXPECT_FALSE(ui->IsOpen(panel));
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"验证成功!"});
    // A late second answer reaches nobody: the panel stopped listening when it closed.
    Answer("2008-12-22");
    EXPECT_EQ(succeeded, 1);
}

TEST_F(CertificationPanelTest, AMinorGetsTheExitNoticeWhoseButtonQuits) {
    // On a Tuesday evening a 17-year-old is turned away although the hour alone would fit.
    SetServerDate(DateTime(2026, 12, 22, 20, 30));
    CertificationPanel* panel = Open(Mode::RealName);
    CertificationPanelCtrl* ctrl = Ctrl(panel);
    Answer("2009-06-01");
    EXPECT_EQ(PlayerDataMgr::Instance().m_UserGameContentTwo.userBirthday, "2009-06-01");
    EXPECT_TRUE(ui->IsOpen(panel));
    // The panel stays open and changes its mode, so ctrl still points at the widgets in use.
    EXPECT_EQ(panel->mode(), Mode::ExitGame);
    EXPECT_TRUE(ctrl->exitGameObj->activeSelf());
    EXPECT_FALSE(ctrl->realNameObj->activeSelf());
    EXPECT_EQ(succeeded, 0);
    EXPECT_TRUE(Toasts().empty());

    // Checked before the tap, so the quit request below can be put down to the button.
    EXPECT_FALSE(engine::Engine::Current().quitRequested());
    TapNode(ctrl->confimBtn->node());
    EXPECT_TRUE(engine::Engine::Current().quitRequested());
    EXPECT_EQ(succeeded, 0);
}

TEST_F(CertificationPanelTest, ClosingWithoutSuccessDetachesEverythingAndNeverSucceeds) {
    // Saturday at 20:10 admits even a minor, so the date cannot be the reason why nothing succeeds
    // here.
    SetServerDate(DateTime(2026, 12, 26, 20, 10));
    CertificationPanel* panel = Open(Mode::RealName);
    CertificationPanelCtrl* ctrl = Ctrl(panel);
    TapNode(ctrl->closeBtn->node());
    EXPECT_FALSE(ui->IsOpen(panel));
    for (engine::ui::Button* button : {ctrl->bindBtn, ctrl->confimBtn, ctrl->closeBtn}) {
        EXPECT_EQ(TapHandlers(button), 0u);
    }
    Answer("2000-01-01");  // an answer after the close is not the panel's any more
    // Still empty, so the late answer was not even stored.
    EXPECT_EQ(PlayerDataMgr::Instance().m_UserGameContentTwo.userBirthday, "");
    EXPECT_EQ(succeeded, 0);
    EXPECT_FALSE(engine::Engine::Current().quitRequested());

    // Opened again, it listens again.
    Open(Mode::RealName);
    // One success in total: the answer sent while the panel was closed is not made up for now.
    Answer("2000-01-01");
    EXPECT_EQ(succeeded, 1);
}

TEST_F(CertificationPanelTest, SubmitSendsTheTypedIdentityAndARefusalLeavesTheFormOpen) {
    OneAnswerHttp http;
    // The refusal is carried by msg and by valid being 0. The text of msg is what the player must
    // see.
    http.answer = R"({"code":6000,"msg":"证件与姓名不符","records":{"valid":0}})";
    CWebRequest::InstallHttpClient(&http);
    // Starts before the panel opens, so the lines checked at the end cover the whole submission.
    LogCapture log;
    CertificationPanel* panel = Open(Mode::RealName);
    CertificationPanelCtrl* ctrl = Ctrl(panel);
    ctrl->nameInput->SetText("张三");
    ctrl->cardInput->SetText("11010519491231002X");
    TapNode(ctrl->bindBtn->node());
    // The answer arrives on a later poll, so frames run until a tip appears. The limit of ten
    // turns a missing answer into a failed assertion below, not an endless loop.
    for (int i = 0; i < 10 && NetTips::Shown().empty(); ++i) {
        Frame();
    }
    // Withdrawn before the first ASSERT: a failed one leaves the function early, and the client
    // would then point at a destroyed local object.
    CWebRequest::InstallHttpClient(nullptr);
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].url, GlobalConfig::RealNameUrl());
    // Matches the raw JSON text, so name and cardNo must be adjacent, in this order, and hold what
    // was typed.
    EXPECT_NE(http.requests[0].body.find(R"("name":"张三","cardNo":"11010519491231002X")"),
              std::string::npos)
        << http.requests[0].body;
    ASSERT_FALSE(NetTips::Shown().empty());
    EXPECT_EQ(NetTips::Shown().back().text, "证件与姓名不符");
    EXPECT_TRUE(ui->IsOpen(panel));
    EXPECT_EQ(panel->mode(), Mode::RealName);
    EXPECT_EQ(succeeded, 0);
    // The typed name and card number are personal data and must not appear in any captured log
    // line.
    for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find("11010519491231002X"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("张三"), std::string::npos) << line.text;
    }
}

TEST_F(CertificationPanelTest, TheExitNoticeOffersOnlyToQuit) {
    SetServerDate(DateTime(2026, 12, 22, 20, 30));
    int cancelled = 0;
    // Both actions are supplied, so the zeros checked further down show that the panel held them
    // and did not run them.
    const auto param = std::make_shared<CertificationPanelParam>(
        Mode::RealName, engine::Action::Keyed(this, [this] { ++succeeded; }),
        engine::Action::Keyed(&cancelled, [&cancelled] { ++cancelled; }));
    CertificationPanel* panel = ui->OpenPanel<CertificationPanel>(param);
    Frame();
    CertificationPanelCtrl* ctrl = Ctrl(panel);
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->closeBtn->node()->activeInHierarchy()) << "the form has its close button";
    Answer("2009-06-01");
    // An ASSERT, because the checks on the hidden close button mean nothing unless the exit notice
    // is showing.
    ASSERT_EQ(panel->mode(), Mode::ExitGame);
    EXPECT_FALSE(ctrl->closeBtn->node()->activeInHierarchy());
    // Where the close button was, a tap meets the card; even a click sent to the button itself
    // changes nothing.
    TapNode(ctrl->closeBtn->node());
    PointerEventData click;
    // Sent straight to the node's UIEvent, past the hit test that the tap above goes through.
    // Hiding the button is therefore not enough; the click itself has to be ignored in this mode.
    UIEvent::Get(ctrl->closeBtn->node())->OnPointerEvent(PointerEventKind::Click, click);
    EXPECT_TRUE(ui->IsOpen(panel));
    EXPECT_EQ(panel->mode(), Mode::ExitGame);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(engine::Engine::Current().quitRequested());

    // The same panel shown for the age notice gets its close button back.
    ui->OpenPanel<CertificationPanel>(
        std::make_shared<CertificationPanelParam>(Mode::AgeAppropriateTips));
    // Showing the button again must also bring back its effect, so the tap below closes the panel.
    EXPECT_TRUE(ctrl->closeBtn->node()->activeInHierarchy());
    TapNode(ctrl->closeBtn->node());
    EXPECT_FALSE(ui->IsOpen(panel));
}

TEST_F(CertificationPanelTest, OnlyTheUncheckedFormsCloseRunsTheCancelActionOnceClosed) {
    const struct {
        Mode mode;
        int cancels;
    } cases[] = {{Mode::RealName, 1}, {Mode::AgeAppropriateTips, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        int cancelled = 0;
        // Starts as true, so it turns false just when the cancel action runs after the panel has
        // closed.
        bool openWhenCancelled = true;
        // Declared before the parameter because the lambda captures it by reference. It is
        // assigned by OpenPanel below, long before the tap that can run the action.
        CertificationPanel* panel = nullptr;
        const auto param = std::make_shared<CertificationPanelParam>(
            c.mode, engine::Action::Keyed(this, [this] { ++succeeded; }),
            engine::Action::Keyed(&cancelled, [&] {
                ++cancelled;
                openWhenCancelled = ui->IsOpen(panel);
            }));
        panel = ui->OpenPanel<CertificationPanel>(param);
        Frame();
        TapNode(Ctrl(panel)->closeBtn->node());
        EXPECT_FALSE(ui->IsOpen(panel));
        EXPECT_EQ(cancelled, c.cancels);
        if (c.cancels > 0) {
            EXPECT_FALSE(openWhenCancelled) << "the opener hears of it after the close";
        }
        // Closing is not a success in either mode, whether or not a cancel action runs.
        EXPECT_EQ(succeeded, 0);
    }
}

TEST_F(CertificationPanelTest, TheGateCoversTheScreenAndItsButtonLeadsBackAfterItCloses) {
    int back = 0;
    bool openWhenBack = true;
    // Set to null first and filled by OpenPanel, since the action refers to it and reads it when
    // the button is tapped.
    CertificationGatePanel* gate = nullptr;
    gate = ui->OpenPanel<CertificationGatePanel>(
        std::make_shared<CertificationGatePanelParam>(engine::Action::Keyed(&back, [&] {
            ++back;
            openWhenBack = ui->IsOpen(gate);
        })));
    Frame();
    ASSERT_TRUE(ui->IsOpen(gate));
    ASSERT_NE(ui->m_Mask.Get(), nullptr);
    EXPECT_EQ(ui->m_Mask->node()->parent(), gate->gameObject()) << "the gate carries the mask";
    // A corner of the screen, far from the card, belongs to the gate and not to the picture.
    engine::ui::UISystem::Current().LayoutAll();
    engine::Node* hit = engine::ui::EventSystem::Current().Raycast({20.0f, 20.0f});
    ASSERT_NE(hit, nullptr);
    // The mask sits below the gate in the tree, so a hit on it counts as the gate's.
    EXPECT_TRUE(hit->IsChildOf(gate->gameObject())) << hit->name();

    auto* ctrl = dynamic_cast<CertificationGatePanelCtrl*>(gate->mCtrlBase.Get());
    ASSERT_NE(ctrl, nullptr);
    TapNode(ctrl->goBtn->node());
    EXPECT_EQ(back, 1);
    // The flag began as true, so false shows that the gate was already closed when its action ran.
    EXPECT_FALSE(openWhenBack);
    EXPECT_FALSE(ui->IsOpen(gate));
    // The same button is tapped again after the close. A handler left attached would raise back to
    // 2.
    TapNode(ctrl->goBtn->node());
    EXPECT_EQ(back, 1) << "closed, the gate no longer answers";
}

}  // namespace
