/*
 * Looks up the widgets of one task row, wires its buttons and writes its state and progress into
 * them. Start calls BindView first and AttachButtons second, because the handlers go on nodes that
 * the lookup finds. SetTextNum uses the text and slider pointers unchecked, so it needs a bound
 * row.
 */
#include "game/economy/taskpanel/TaskRow.h"

#include <algorithm>

#include "engine/ui/ViewTemplate.h"
#include "game/ui/ToolsUi.h"

// The flag makes repeat calls return at once, so a row bound before Start is not looked up again.
void TaskRow::BindView() {
    if (m_bound) {
        return;
    }
    m_bound = true;
    const engine::ui::ViewBinder view(node(), Kind());
    m_ItemTitleText = view.Require<engine::ui::Text>("m_ItemTitleText");
    sliderProgress = view.Require<engine::ui::Slider>("sliderProgress");
    m_GetBtn = view.RequireNode("m_GetBtn");
    m_GoToBtn = view.RequireNode("m_GoToBtn");
    m_ReceivedBtn = view.RequireNode("m_ReceivedBtn");
    m_ProgressNumText = view.Require<engine::ui::Text>("m_ProgressNumText");
}

void TaskRow::SetState(TaskItemState state) {
    m_State = state;
    ToolsUi::SetShown(m_GetBtn, state == TaskItemState::Get);
    ToolsUi::SetShown(m_GoToBtn, state == TaskItemState::GoTo);
    ToolsUi::SetShown(m_ReceivedBtn, state == TaskItemState::Received);
}

float TaskRow::Fraction(int progress, int goal) {
    // The goal test prevents a division by zero. 3 of 4 gives 0.75, and 7 of 5 is cut to 1.
    return goal > 0 ? std::min(static_cast<float>(progress) / static_cast<float>(goal), 1.0f)
                    : 1.0f;
}

void TaskRow::SetTextNum(int value, int goal, float fraction) {
    m_ProgressNumText->SetText(std::to_string(value) + "/" + std::to_string(goal));
    sliderProgress->SetRange(0.0f, 1.0f);
    sliderProgress->SetValue(fraction, false);
}

void TaskRow::AttachButtons(bool attach) {
    UIEvent::BindClicks({{m_GetBtn, PointerHandler::Bind<&TaskRow::OnGetBtnClick>(this)},
                         {m_GoToBtn, PointerHandler::Bind<&TaskRow::OnGoToBtnClick>(this)},
                         {m_ReceivedBtn, PointerHandler::Bind<&TaskRow::OnReceivedBtnClick>(this)}},
                        attach);
}

void TaskRow::Start() {
    BindView();
    AttachButtons(true);
}

void TaskRow::OnDestroy() {
    // An unbound row still has null button pointers and has attached nothing.
    if (m_bound) {
        AttachButtons(false);
    }
}
