// The game screen's own red-packet triggers: the good-luck button filled by painted blocks and
// the bubble packets that drift across a picture, on the headless host's virtual clock.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "game/framework/config/GameConfig.h"
#include "game/screens/main/Bubble.h"
#include "game/screens/main/GameScreenSeams.h"
#include "tests/game/screens/main/GameScreenFixture.h"

namespace {

// Watches the packets and tips the game screen asks for, the bubbles it ends and the content
// records it uploads.
class RedPacketTriggersTest : public GameScreenTest {
public:
    void FinishPicture() { TapUntilFinished(); }

protected:
    RedPacketTriggersTest() {
        GameScreenSeams& seams = GameScreenSeams::Current();
        seams.OpenRedPacket = [this](GlobalEnum::AdsType kind, const std::string& title) {
            opened.emplace_back(kind, title);
        };
        seams.ShowTextTip = [this](const std::string& text) { tips.push_back(text); };
        releases.push_back(EventManager::OnHappinessDestroy().Subscribe(
            engine::Delegate<void(int)>::Keyed(this, [this](int id) { ended.push_back(id); })));
        releases.push_back(EventManager::OnContentRecordSaved().Subscribe(
            engine::Delegate<void(int, const std::string&)>::Keyed(
                this, [this](int index, const std::string&) { uploads.push_back(index); })));
    }
    ~RedPacketTriggersTest() override {
        for (const auto& release : releases) {
            release->Release();
        }
    }

    // The panel open with its first picture ready to paint.
    UiMainPanel* OpenPainting() {
        MakeCatalogue(5);
        UiMainPanel* panel = OpenMain();
        host.Advance(0.6);
        return panel;
    }

    static int& PaintNum() { return PlayerDataMgr::Instance().m_UserGameContentOne.paintNum; }
    int Uploads(int record) const {
        return static_cast<int>(std::count(uploads.begin(), uploads.end(), record));
    }
    static float Fill(const UiMainPanel& panel) {
        return panel.m_Ctrl->GoodLuckyProgress->fillAmount();
    }
    static std::string Label(const UiMainPanel& panel) {
        return panel.m_Ctrl->GoodLuckyText->text();
    }
    // Bubble nodes in the painting area (ended ones until their node is freed), the hidden
    // template left out.
    static int BubblesShown(const UiMainPanel& panel) {
        const engine::Node* area = panel.m_Ctrl->BubbleArea;
        int shown = 0;
        for (std::size_t i = 0; i < area->childCount(); ++i) {
            const engine::Node* child = area->GetChild(i);
            if (child != panel.m_Ctrl->BubbleTemplate->node() && child->GetComponent<Bubble>()) {
                ++shown;
            }
        }
        return shown;
    }

    std::vector<std::pair<GlobalEnum::AdsType, std::string>> opened;
    std::vector<std::string> tips;
    std::vector<int> ended;
    std::vector<int> uploads;
    std::vector<std::shared_ptr<IRelease>> releases;
};

TEST_F(RedPacketTriggersTest, PaintedBlocksFillTheGoodLuckButtonAndUploadOnLeaving) {
    UiMainPanel* panel = OpenPainting();
    EXPECT_EQ(Label(*panel), "0/375");
    EXPECT_FLOAT_EQ(Fill(*panel), 0.0f);
    scene->Tap();
    scene->Tap();  // 3 + 3 blocks
    EXPECT_EQ(PaintNum(), 6);
    EXPECT_EQ(Label(*panel), "6/375");
    EXPECT_FLOAT_EQ(Fill(*panel), 6.0f / 375.0f);
    // Automatic colouring paints ten more, each counted.
    panel->OnAutoPopBtnClick();
    host.Advance(2.5);
    EXPECT_EQ(PaintNum(), 16);
    EXPECT_EQ(Label(*panel), "16/375");
    // Not uploaded per block; once when the player leaves the picture.
    EXPECT_EQ(Uploads(1), 0);
    panel->m_Ctrl->BackBtn->Click();
    EXPECT_EQ(Uploads(1), 1);
    // Away from the painting screen nothing counts.
    EventManager::OnDoneColor().BroadCastEvent(0, nullptr);
    EXPECT_EQ(PaintNum(), 16);
    // Shown again, the button reads the counter as it is now.
    panel->Close();
    PaintNum() = 200;
    OpenMain();
    EXPECT_EQ(Label(*panel), "200/375");
    EXPECT_FLOAT_EQ(Fill(*panel), 200.0f / 375.0f);
}

TEST_F(RedPacketTriggersTest, GoodLuckButtonTipsBelowTheGoalAndOpensItsPacketAtIt) {
    UiMainPanel* panel = OpenPainting();
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    PaintNum() = GameConfig::BoxMax - 5;
    EventManager::OnUserAccountInfoRefresh().BroadCastEvent();
    EXPECT_EQ(Label(*panel), "370/375");
    panel->m_Ctrl->GoodLuckyBtn->Click();
    EXPECT_EQ(tips, (std::vector<std::string>{"再涂5块即可领取吉祥红包"}));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(player.TotalPropitiousRedNum(), 0);

    scene->Tap();
    scene->Tap();  // 376
    EXPECT_EQ(Label(*panel), "领取");
    EXPECT_FLOAT_EQ(Fill(*panel), 1.0f);
    uploads.clear();
    panel->m_Ctrl->GoodLuckyBtn->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, GlobalEnum::AdsType::GoodLucky);
    EXPECT_EQ(opened[0].second, "吉祥红包");
    EXPECT_EQ(player.m_UserGameContentThree.todayPropitiousRedNum, 1);
    EXPECT_EQ(player.TotalPropitiousRedNum(), 1);
    EXPECT_EQ(Uploads(1), 1);
    EXPECT_EQ(Uploads(2), 1);
    EXPECT_EQ(Uploads(3), 1);
    EXPECT_EQ(tips.size(), 1u);

    // A dismissed packet opens again, counted once for the same full counter.
    panel->m_Ctrl->GoodLuckyBtn->Click();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(player.TotalPropitiousRedNum(), 1);
    EXPECT_EQ(player.m_UserGameContentThree.todayPropitiousRedNum, 1);

    // The confirmed reward empties the counter; the account refresh that follows shows it.
    player.OnResetRedProgress();
    EventManager::OnUserAccountInfoRefresh().BroadCastEvent();
    EXPECT_EQ(Label(*panel), "0/375");
    EXPECT_FLOAT_EQ(Fill(*panel), 0.0f);
    // The next full counter is a new packet.
    PaintNum() = GameConfig::BoxMax;
    panel->m_Ctrl->GoodLuckyBtn->Click();
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(player.TotalPropitiousRedNum(), 2);
}

TEST_F(RedPacketTriggersTest, BubblesComeOneAtATimeAndATapOpensTheBubblePacket) {
    UiMainPanel* panel = OpenPainting();  // the picture became ready at 0.5 s
    host.Advance(Bubble::FirstDelay - 0.2);
    EXPECT_EQ(panel->bubble(), nullptr);
    host.Advance(0.2);
    Bubble* first = panel->bubble();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->node()->parent(), panel->m_Ctrl->BubbleArea);
    EXPECT_EQ(BubblesShown(*panel), 1);
    // It drifts and swells.
    const engine::Vector3 at = first->node()->localPosition();
    host.Advance(1.0);
    EXPECT_GT(std::abs(first->node()->localPosition().x - at.x), 10.0f);
    EXPECT_NE(first->node()->localScale().x, 1.0f);
    // Another due while one lives is not made.
    panel->SpawnBubble();
    EXPECT_EQ(panel->bubble(), first);
    EXPECT_EQ(BubblesShown(*panel), 1);

    const int firstId = first->id();
    first->node()->GetComponent<engine::ui::Button>()->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, GlobalEnum::AdsType::PopRedPacket);
    EXPECT_EQ(opened[0].second, "气泡红包");
    EXPECT_EQ(ended, (std::vector<int>{firstId}));
    EXPECT_EQ(panel->bubble(), nullptr);
    host.RunFrames(1);
    EXPECT_EQ(BubblesShown(*panel), 0);

    // The next one comes the second delay after the last one went.
    host.Advance(Bubble::NextDelay - 0.2);
    EXPECT_EQ(panel->bubble(), nullptr);
    host.Advance(0.3);
    Bubble* second = panel->bubble();
    ASSERT_NE(second, nullptr);
    const int secondId = second->id();
    EXPECT_NE(secondId, firstId);

    // Left alone it goes after its life, and that too schedules the next.
    host.Advance(Bubble::LifeSeconds - 0.2);
    EXPECT_EQ(panel->bubble(), second);
    host.Advance(0.3);
    EXPECT_EQ(ended, (std::vector<int>{firstId, secondId}));
    EXPECT_EQ(panel->bubble(), nullptr);
    EXPECT_EQ(opened.size(), 1u);
    host.Advance(Bubble::NextDelay + 0.1);
    ASSERT_NE(panel->bubble(), nullptr);
    EXPECT_EQ(BubblesShown(*panel), 1);
}

// Every way of leaving the picture takes the live bubble away and stops the schedule; the next
// picture starts it again.
TEST_F(RedPacketTriggersTest, LeavingThePictureRemovesTheBubbleAndStopsTheSchedule) {
    struct Case {
        const char* name;
        void (*leave)(RedPacketTriggersTest&, UiMainPanel*);
    };
    const Case cases[] = {
        {"back", [](RedPacketTriggersTest&, UiMainPanel* p) { p->m_Ctrl->BackBtn->Click(); }},
        {"panel closed", [](RedPacketTriggersTest&, UiMainPanel* p) { p->Close(); }},
        {"picture finished", [](RedPacketTriggersTest& t, UiMainPanel*) { t.FinishPicture(); }},
    };
    UiMainPanel* panel = OpenPainting();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!panel->isOpen()) {
            OpenMain();
            host.Advance(0.6);
        } else if (panel->MainState() != GlobalEnum::MainState::OnLevel) {
            EventManager::OnGmameStart().BroadCastEvent(catalogue.AllData()[4].get());
            host.Advance(0.6);
        }
        ASSERT_EQ(panel->MainState(), GlobalEnum::MainState::OnLevel);
        host.Advance(Bubble::FirstDelay + 0.1);
        Bubble* live = panel->bubble();
        ASSERT_NE(live, nullptr);
        const int id = live->id();
        c.leave(*this, panel);
        EXPECT_EQ(panel->bubble(), nullptr);
        ASSERT_FALSE(ended.empty());
        EXPECT_EQ(ended.back(), id);
        EXPECT_FALSE(panel->bubblesScheduled());
        host.Advance(Bubble::NextDelay + Bubble::FirstDelay);
        EXPECT_EQ(panel->bubble(), nullptr);
        EXPECT_EQ(BubblesShown(*panel), 0);
        EXPECT_TRUE(opened.empty());
    }
}

}  // namespace
