/*
 * Shows the dividend rows and keeps the received ones at the bottom. Bind records the rows in
 * Items and their built positions in Slots; from then on, the order on screen is the sibling order
 * of the nodes, which PlaceRows turns into positions by dealing out the slots. Items itself is
 * never reordered, so it stays lined up with the configuration and can rebuild the first order on
 * each opening. A claim reaches the panel through events: one refreshes the tapped row, the other
 * sorts the list.
 */
#include "game/economy/dividends/DailyDividendsPanel.h"

#include "engine/ui/RectTransform.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIConst.h"

namespace {

using Color = GlobalEnum::DebugColor;

PointerHandler CloseTap(DailyDividendsPanel* panel) {
    return PointerHandler::Bind<&DailyDividendsPanel::OnCloseBtnClick>(panel);
}

}  // namespace

void DailyDividendsPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    CloseBtn = view.Require<engine::ui::Button>("CloseBtn");
    TitleText = view.Require<engine::ui::Text>("TitleText");
    DailyItemList = view.RequireNode("DailyItemList");
    Items.clear();
    Slots.clear();
    for (std::size_t i = 0; i < DailyItemList->childCount(); ++i) {
        engine::Node* child = DailyItemList->GetChild(i);
        if (auto* item = child->GetComponent<DailyDividenItem>()) {
            Items.push_back(item);
            // Taken here, before any sorting moves a row, and pushed together with the item so
            // that both lists have the same length.
            Slots.push_back(engine::ui::RectTransform::Ensure(child).anchoredPosition());
        }
    }
}

DailyDividendsPanel::DailyDividendsPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::DailyDividendsPanel), std::move(param)) {
    RegisterDailyDividendsKinds();
}

DailyDividendsPanelCtrl* DailyDividendsPanel::Ctrl() const {
    return dynamic_cast<DailyDividendsPanelCtrl*>(mCtrlBase.Get());
}

void DailyDividendsPanel::OnOpen(UIOpenParam param) {
    if (m_shown) {
        return;
    }
    UIBasePanel::OnOpen(param);
    DailyDividendsPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    m_shown = true;
    m_Param = std::dynamic_pointer_cast<DailyDividendsCtrlParam>(param);
    // A missing param or one of another type becomes a default one, so the title and action code
    // below needs no null test.
    if (!m_Param) {
        m_Param = std::make_shared<DailyDividendsCtrlParam>();
    }
    // An empty title leaves the text the view already has.
    if (!m_Param->Title.empty()) {
        ctrl->TitleText->SetText(m_Param->Title);
    }
    if (AudioMgr* audio = AudioMgr::Instance()) {
        audio->Play("Audio/baigei", false, GlobalConfig::AudioBgmVolume);
    }
    // The rows may still be in the sorted order of an earlier opening.
    RestoreOrder();
    ShowDailyPanel();
    UIEvent::BindClicks({{ctrl->CloseBtn->node(), CloseTap(this)}}, true);
    ctrl->AutoRelease(EventManager::OnRefreshDailyDiviendTaskItem().Subscribe(
        engine::Action::Bind<&DailyDividendsPanel::OnRefreshDailyItem>(this)));
    ctrl->AutoRelease(EventManager::OnRefreshSort().Subscribe(
        engine::Action::Bind<&DailyDividendsPanel::RefreshSort>(this)));
    if (engine::Action open = std::move(m_Param->OpenAction)) {
        m_Param->OpenAction = {};
        open();
    }
}

void DailyDividendsPanel::ShowDailyPanel() {
    DailyDividendsPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    const auto& config = TaskPanelDataMgr::Instance().dailyDividendsConfig();
    for (std::size_t i = 0; i < ctrl->Items.size(); ++i) {
        DailyDividenItem* row = ctrl->Items[i];
        // Rows beyond the configuration are hidden: with 8 rows and 6 entries, rows 6 and 7
        // disappear. Entries beyond the rows are not shown.
        ToolsUi::SetShown(row->node(), i < config.size());
        if (i < config.size()) {
            row->OnInit(config[i]);
        }
    }
}

void DailyDividendsPanel::OnRefreshDailyItem() {
    DailyDividendsPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // The stored index is used as a position in Items, which works because row i was filled from
    // entry i. Out of range, no row is refreshed but the red icon event still goes out.
    const int index = TaskPanelDataMgr::Instance().CurDailyDividendsClickIndex();
    if (index >= 0 && index < static_cast<int>(ctrl->Items.size())) {
        ctrl->Items[static_cast<std::size_t>(index)]->OnRefreshItem();
    }
    EventManager::OnShowDailyRedIcon().BroadCastEvent();
}

// Moves the received rows to the end and keeps their order among themselves: rows 0, 1, 2, 3 with
// 0 and 2 received become 1, 3, 0, 2.
void DailyDividendsPanel::RefreshSort() {
    DailyDividendsPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // Collected first, moved after: each move changes the sibling order being read.
    std::vector<engine::Node*> received;
    engine::Node* list = ctrl->DailyItemList;
    for (std::size_t i = 0; i < list->childCount(); ++i) {
        engine::Node* child = list->GetChild(i);
        auto* row = child->GetComponent<DailyDividenItem>();
        // The received button is null until the row has bound its view, hence the test before its
        // visibility is read. Hidden rows are not moved.
        if (row && child->activeSelf() && row->m_ReceivedBtn && row->m_ReceivedBtn->activeSelf()) {
            received.push_back(child);
        }
    }
    for (engine::Node* row : received) {
        Tools::Debug(Color::Normal,
                     "Before SetAsLastSibling: " + std::to_string(row->siblingIndex()));
        row->SetAsLastSibling();
        Tools::Debug(Color::Normal,
                     "After SetAsLastSibling: " + std::to_string(row->siblingIndex()));
    }
    // The sibling order alone does not move a row on screen; this gives each its new position.
    PlaceRows();
}

void DailyDividendsPanel::PlaceRows() {
    DailyDividendsPanelCtrl* ctrl = Ctrl();
    engine::Node* list = ctrl->DailyItemList;
    std::size_t slot = 0;
    for (std::size_t i = 0; i < list->childCount() && slot < ctrl->Slots.size(); ++i) {
        engine::Node* child = list->GetChild(i);
        if (child->GetComponent<DailyDividenItem>()) {
            // The slot advances for rows alone, so another kind of child in the list uses up no
            // position.
            engine::ui::RectTransform::Ensure(child).SetAnchoredPosition(ctrl->Slots[slot++]);
        }
    }
}

void DailyDividendsPanel::RestoreOrder() {
    DailyDividendsPanelCtrl* ctrl = Ctrl();
    // Sending each row to the end in Items order leaves them in that order: 1, 2, 0 becomes 0, 1,
    // 2. Other children end up ahead of the rows.
    for (DailyDividenItem* row : ctrl->Items) {
        row->node()->SetAsLastSibling();
    }
    PlaceRows();
}

void DailyDividendsPanel::OnCloseBtnClick(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    if (m_Param) {
        // Runs before Close, so the action still finds the panel shown; if it closes the panel
        // itself, the Close below returns at its guard. A direct call to Close does not run this
        // action.
        if (engine::Action closed = std::move(m_Param->CloseAction)) {
            m_Param->CloseAction = {};
            closed();
        }
    }
    Close();
}

void DailyDividendsPanel::Close(engine::Action callBack) {
    DailyDividendsPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !m_shown) {
        return;
    }
    // Cleared first, so a nested Close or another tap does nothing and OnOpen can open the panel
    // again.
    m_shown = false;
    UIBasePanel::Close(std::move(callBack));
    UIEvent::BindClicks({{ctrl->CloseBtn->node(), CloseTap(this)}}, false);
    ctrl->RemoveAllListener();
}
