#pragma once
// One dividend row: the level it needs, the player's level towards it, the cash it pays and the
// button of its state. A claim pays at once through the server's "real_withdrawal" scene; the
// row is marked claimed before the answer comes, so a second tap asks for nothing.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/utils/DateTime.h"
#include "game/ui/UIEvent.h"

class DailyDividenItem : public engine::Component {
public:
    using State = GlobalEnum::TaskDividendsItemState;

    // Rows 2 to 7 also need this many days with 80 finished pictures and this user level of the
    // finished pictures. One count of days serves both the refusal and its tip's missing days.
    static constexpr int EightiethDaysNeeded = 7;
    static constexpr int LongTermLevel = 40;
    // Rows below this index pay at once; rows from it up to LastLongTermRow check the long-term
    // conditions first.
    static constexpr int FirstLongTermRow = 2;
    static constexpr int LastLongTermRow = 7;

    DailyDividendsItemDatas m_ItemData;
    // Set when a later day reopened an earlier claim: the claim button shows even so.
    bool IsShowBtn = false;

    engine::ui::Text* m_ItemTitleText = nullptr;
    engine::ui::Slider* sliderProgress = nullptr;
    engine::Node* m_GetBtn = nullptr;
    engine::Node* m_GoToBtn = nullptr;
    engine::Node* m_ReceivedBtn = nullptr;
    engine::ui::Text* m_ProgressNumText = nullptr;
    engine::ui::Text* m_Money = nullptr;

    // The title, the amount in yuan, then the state and the buttons.
    void OnInit(const DailyDividendsItemDatas& data);
    // The player's level against the row's: `GoTo` below it, else `Get`; stored as displayed.
    void RefreshDailyItem();
    // A row claimed today shows only its received button (unless IsShowBtn).
    void SetItemBtn();
    // On a later day than the last claim: a row whose entry among the claimed rows is its own
    // index shows its claim button, one whose entry differs its received button; a row beyond
    // the entries keeps its ordinary state.
    void IsGetReward(DateTime now);
    // The row again as the claim states now stand.
    void OnRefreshItem();
    void SetTextNum(int value, int goal);
    // Shows only the received button, as after a claim.
    void SetRefreshDailyItem();

    State GetState() const { return m_State; }
    // Applies a state: its button shows, the other two hide.
    void SetState(State state);
    bool ClaimedToday() const;

    void OnGetBtnClick(PointerEventData& data);
    void OnGoToBtnClick(PointerEventData& data);
    void OnReceivedBtnClick(PointerEventData& data);
    // Rows 2 to 7: the days of 80 pictures, then the level of the finished pictures.
    void DetermineCurrentTask();
    // Marks the row claimed today, records the claim and asks the server to pay.
    void TaskReward();

    // "{0:N2}元" up to 1 yuan, "{0}元" in default number form above it.
    static std::string MoneyText(int amountHundredths);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void BindView();
    void AttachButtons(bool attach);

    State m_State = State::GoTo;
    bool m_bound = false;
};
