#pragma once
// What a daily-task row and an achievement row share: the view elements, the three buttons of
// which one shows by state, and the progress text and bar. The claim itself is the panel's: a
// row tells it which row asks, and the panel plays the video and waits for its confirmation.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/ui/UIEvent.h"

class TaskRow : public engine::Component {
public:
    using TaskItemState = GlobalEnum::TaskItemState;

    engine::ui::Text* m_ItemTitleText = nullptr;
    engine::ui::Slider* sliderProgress = nullptr;
    engine::Node* m_GetBtn = nullptr;
    engine::Node* m_GoToBtn = nullptr;
    engine::Node* m_ReceivedBtn = nullptr;
    engine::ui::Text* m_ProgressNumText = nullptr;

    // Runs with the row's index when its claim button is tapped (set by the panel).
    std::function<void(int index)> onClaim;
    // Closes the task panel (a "go" button whose goal is met by playing).
    std::function<void()> closePanel;

    TaskItemState State() const { return m_State; }
    // Shows the button of the state and hides the other two.
    void SetState(TaskItemState state);
    // How far `progress` is towards `goal`, at most 1; a goal of 0 or less is met at once.
    static float Fraction(int progress, int goal);
    // "value/goal" in default number form and the bar at `fraction`.
    void SetTextNum(int value, int goal, float fraction);

    // The row's definition index, and the view kind it is built as.
    virtual int Index() const = 0;
    virtual const char* Kind() const = 0;
    virtual void OnGetBtnClick(PointerEventData& data) = 0;
    virtual void OnGoToBtnClick(PointerEventData& data) = 0;
    virtual void OnReceivedBtnClick(PointerEventData& data) = 0;

protected:
    void BindView();
    void Start() override;
    void OnDestroy() override;
    void AttachButtons(bool attach);

    TaskItemState m_State = TaskItemState::GoTo;

private:
    bool m_bound = false;
};
