// The withdrawal history: the first page asked for, the page bounds on the buttons and their
// images, one row per record rebuilt on each page, and a reopening that starts over.
#include <string>
#include <vector>

#include "engine/ui/ViewTemplate.h"
#include "game/economy/withdraw/WithdrawalRecordPanel.h"
#include "game/economy/withdraw/WithdrawalRerodItem.h"
#include "game/framework/events/EventManager.h"
#include "tests/game/economy/withdraw/WithdrawFixture.h"

namespace {

using End = GlobalEnum::AppEndPos;

// Page `page` of a history of `total` withdrawals, 120 a page, as the server sends it.
Withdrawals HistoryPage(int page, int total) {
    Withdrawals w;
    // The size field carries the page size, and both the page count and the index of the first
    // record are worked out from it.
    w.size = WithdrawalRecordPanel::PageSize;
    w.current = page;
    w.total = total;
    // Rounds up in whole numbers, so a part-filled last page counts: 250 gives (250 + 119) / 120 =
    // 3, and 7 gives 126 / 120 = 1.
    w.pages = (total + w.size - 1) / w.size;
    const int first = (page - 1) * w.size;
    // Stops at whichever comes first, the end of the history or of the page: page 3 of 250 starts
    // at 240 and ends at 250, which leaves 10 records.
    for (int i = first; i < total && i < first + w.size; ++i) {
        Record r;
        r.cashAmount = 0.3f;
        // The remainder keeps the day between 10 and 24, so it has two digits however many records
        // a page holds.
        r.dateTimes = "2026-12-" + std::to_string(10 + i % 15) + " 10:00:00";
        r.transferFlag = i % 2 ? "1" : "0";
        w.records.push_back(r);
    }
    return w;
}

// Drives the panel through the same two channels as the game: taps on its buttons and the
// withdrawals event. Its outgoing requests are read back from the fixture's pageRequests as pairs
// of page and size.
struct WithdrawalRecordPanelTest : WithdrawFixture {
    WithdrawalRecordPanel* Open() {
        WithdrawalRecordPanel* panel = ui->OpenPanel<WithdrawalRecordPanel>();
        Frame();  // the first open waits for the template
        Frame();
        return panel;
    }
    // Goes through the event and not through the panel, so it also works after a close, when the
    // panel should no longer react.
    void Answer(const Withdrawals& w) {
        EventManager::OnGetWithdrawals().BroadCastEvent(w);
        Frame();  // destroyed rows go at the end of the frame
    }
    // Reads the rows from the scene itself, so rows that a rebuild failed to remove would be
    // counted too. The template row is not among these children.
    static std::vector<WithdrawalRerodItem*> Rows(WithdrawalRecordPanel* panel) {
        std::vector<WithdrawalRerodItem*> rows;
        engine::Node* content = panel->Ctrl()->Content;
        for (std::size_t i = 0; i < content->childCount(); ++i) {
            rows.push_back(content->GetChild(i)->GetComponent<WithdrawalRerodItem>());
        }
        return rows;
    }
    // Compares resolved sprites, because the image holds the sprite and not the name it was looked
    // up by.
    static bool Shows(engine::ui::Image* image, const char* sprite) {
        return image->sprite == engine::ui::ViewBuilder::ResolveSprite(sprite);
    }
    // The back and next buttons: enabled flags and the images that go with them.
    static void ExpectButtons(WithdrawalRecordPanel* panel, bool back, bool next) {
        WithdrawalRecordPanelCtrl* ctrl = panel->Ctrl();
        EXPECT_EQ(ctrl->BackBtn->interactable(), back);
        EXPECT_EQ(ctrl->NextBtn->interactable(), next);
        EXPECT_TRUE(Shows(ctrl->BackBtnImg, back ? "Common/LastPage" : "Common/NotLastPage"));
        EXPECT_TRUE(Shows(ctrl->NextBtnImg, next ? "Common/NextPage" : "Common/NotNextPage"));
    }
};

TEST_F(WithdrawalRecordPanelTest, AHistoryOf250PagesAsThreePagesOf120) {
    std::vector<End> ends;
    // The lambda writes to the local list, so the subscription has to be released before the test
    // body ends.
    auto release = EventManager::OnAddEndPos().Subscribe(
        engine::Delegate<void(End)>::Keyed(this, [&](End e) { ends.push_back(e); }));
    WithdrawalRecordPanel* panel = Open();
    WithdrawalRecordPanelCtrl* ctrl = panel->Ctrl();
    ASSERT_NE(ctrl, nullptr);
    // Opening asks for page 1 by itself; no answer has been given at this point.
    ASSERT_EQ(pageRequests, (std::vector<std::pair<int, int>>{{1, 120}}));
    EXPECT_EQ(ends, std::vector<End>{End::Withdraw_record});
    // Until the server tells the page count there is no next page; page 1 has no page before.
    ExpectButtons(panel, false, false);

    // 250 records split into 120, 120 and 10. The next button is off on the last page alone.
    const struct {
        int page;
        std::size_t rows;
        const char* pageNum;
        bool next;
    } pages[] = {{1, 120, "1/3", true}, {2, 120, "2/3", true}, {3, 10, "3/3", false}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.pageNum);
        // Page 1 was already asked for by opening, so tapping starts with page 2.
        if (p.page > 1) {
            Tap(ctrl->NextBtn->node());
            ASSERT_EQ(pageRequests.back(), std::make_pair(p.page, 120));
        }
        Answer(HistoryPage(p.page, 250));
        EXPECT_EQ(panel->CurPage(), p.page);
        EXPECT_EQ(Rows(panel).size(), p.rows) << "the rows of the page before are gone";
        EXPECT_EQ(ctrl->PageNum->text(), p.pageNum);
        ExpectButtons(panel, p.page > 1, p.next);
    }
    // Taken before the tap, so that a request for a fourth page would show as a larger count.
    const std::size_t asked = pageRequests.size();
    Tap(ctrl->NextBtn->node());
    EXPECT_EQ(pageRequests.size(), asked) << "no page after the last";

    Tap(ctrl->BackBtn->node());
    EXPECT_EQ(pageRequests.back(), std::make_pair(2, 120));
    // The current page moves with the tap and does not wait for the answer.
    EXPECT_EQ(panel->CurPage(), 2);
    release->Release();
}

TEST_F(WithdrawalRecordPanelTest, ThePageStaysWithinOneAndThePageCount) {
    WithdrawalRecordPanel* panel = Open();
    // The upper bound comes from the page count in an answer, so one has to arrive before pages
    // can be set.
    Answer(HistoryPage(1, 250));
    // The cases run on one panel, each starting from the page the one before left: 4 and 99 are
    // cut to 3, 0 and -4 are raised to 1.
    const struct { int asked, got; } cases[] = {{0, 1}, {-4, 1}, {3, 3}, {4, 3}, {99, 3}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        panel->SetCurPage(c.asked);
        EXPECT_EQ(panel->CurPage(), c.got);
        // The request must name the page after clamping, not the one asked for. Where the page did
        // not change, this does not tell a new request from the earlier one.
        EXPECT_EQ(pageRequests.back(), std::make_pair(c.got, 120));
    }
}

TEST_F(WithdrawalRecordPanelTest, PageOneOfOneHasNoNextPage) {
    WithdrawalRecordPanel* panel = Open();
    Answer(HistoryPage(1, 7));
    EXPECT_EQ(panel->Ctrl()->PageNum->text(), "1/1");
    EXPECT_EQ(Rows(panel).size(), 7u);
    ExpectButtons(panel, false, false);
    Tap(panel->Ctrl()->NextBtn->node());
    // The single request is the one made by opening; the tap on the disabled button added none.
    EXPECT_EQ(pageRequests.size(), 1u);
    // Nor is there one before it: back asks for nothing.
    Tap(panel->Ctrl()->BackBtn->node());
    EXPECT_EQ(pageRequests.size(), 1u);
}

TEST_F(WithdrawalRecordPanelTest, ARowShowsItsStateDateAndAmount) {
    // An empty flag reads as still running, just like "0", while both "1" and "2" read as
    // finished. Amounts drop needless zeros, so 1.0 is shown as 1.
    const struct {
        const char* flag;
        float amount;
        const char* state;
        const char* gold;
    } cases[] = {
        {"0", 0.3f, "状态:提现中", "0.3元"},
        {"", 1.0f, "状态:提现中", "1元"},
        {"1", 12.5f, "状态:提现成功", "12.5元"},
        {"2", 0.35f, "状态:提现成功", "0.35元"},
    };
    // Besides the records, only the page count is set; the rows have to come from the list itself.
    Withdrawals w;
    w.pages = 1;
    for (const auto& c : cases) {
        Record r;
        r.transferFlag = c.flag;
        r.cashAmount = c.amount;
        // Uses the list size before the push, giving days 20 to 23, so a row showing another
        // record's date would be noticed.
        r.dateTimes = std::string("2026-12-2") + std::to_string(w.records.size()) + " 08:15:00";
        w.records.push_back(r);
    }
    WithdrawalRecordPanel* panel = Open();
    Answer(w);
    const auto rows = Rows(panel);
    // Has to stop the test on a mismatch, since the loop below uses the row index for the cases
    // and the records as well.
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Shown(rows[i]->node()));
        EXPECT_EQ(rows[i]->StateText->text(), cases[i].state);
        EXPECT_EQ(rows[i]->GoldText->text(), cases[i].gold);
        EXPECT_EQ(rows[i]->DateTimeText->text(), w.records[i].dateTimes);
    }
    // A running transfer is drawn apart from the finished ones.
    const auto colour = [&](std::size_t i) { return rows[i]->StateText->color; };
    EXPECT_EQ(colour(0), colour(1));
    EXPECT_EQ(colour(2), colour(3));
    EXPECT_NE(colour(0), colour(2));
    // Rows stack downwards in the order of the records.
    EXPECT_GT(engine::ui::RectTransform::Of(rows[0]->node())->anchoredPosition().y,
              engine::ui::RectTransform::Of(rows[1]->node())->anchoredPosition().y);
    EXPECT_FALSE(Shown(panel->Ctrl()->RecordItem->node())) << "the template row stays hidden";
}

TEST_F(WithdrawalRecordPanelTest, ClosingStopsListeningAndReopeningStartsAtPageOne) {
    int closes = 0;
    auto release =
        EventManager::OnCloseEndPos().Subscribe(engine::Action::Keyed(this, [&] { ++closes; }));
    WithdrawalRecordPanel* panel = Open();
    // Kept from before any answer, as the text that a reopened panel must show again.
    const std::string builtPageNum = panel->Ctrl()->PageNum->text();
    Answer(HistoryPage(1, 250));
    // Leaves page 1, so that the reopening has a page to reset.
    panel->SetCurPage(3);
    Tap(panel->Ctrl()->CloseBtn->node());
    Frame();
    EXPECT_FALSE(ui->IsOpen(panel));
    EXPECT_EQ(closes, 1);
    Answer(HistoryPage(3, 250));
    EXPECT_TRUE(Rows(panel).empty()) << "an answer after the close is not shown";

    // Forgets the earlier requests, so the next check sees just those that the reopening makes.
    pageRequests.clear();
    // The same panel object comes back, so page, text and listeners left from the first opening
    // have to be reset by the panel.
    ASSERT_EQ(ui->OpenPanel<WithdrawalRecordPanel>(), panel);
    EXPECT_EQ(pageRequests, (std::vector<std::pair<int, int>>{{1, 120}}));
    EXPECT_EQ(panel->Ctrl()->PageNum->text(), builtPageNum);
    for (engine::ui::Button* button :
         {panel->Ctrl()->CloseBtn, panel->Ctrl()->BackBtn, panel->Ctrl()->NextBtn}) {
        // Handlers added again on each opening without removal would make this 2, and one tap
        // would then turn two pages.
        EXPECT_EQ(UIEvent::Get(button->node())->OnPointerClickrNotify.size(), 1u);
    }
    Answer(HistoryPage(1, 250));
    // Listening has resumed, and no rows of the first opening are mixed in with the new 120.
    EXPECT_EQ(Rows(panel).size(), 120u);
    release->Release();
}

}  // namespace
