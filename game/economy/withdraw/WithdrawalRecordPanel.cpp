/*
 * Shows one page of withdrawal records at a time and steps between pages. SetCurPage bounds the
 * number and sends the request; the answer comes back through the OnGetWithdrawals event, whose
 * handler rebuilds the rows, stores the page count and refreshes the label and buttons. That count
 * starts at 0 on opening, which keeps the next button off until an answer arrives. m_shown ties
 * these steps together: taps and answers are ignored once the panel is closed.
 */
#include "game/economy/withdraw/WithdrawalRecordPanel.h"

#include <algorithm>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewTemplate.h"
#include "game/analytics/CAnalytics.h"
#include "game/economy/withdraw/WithdrawPanels.h"
#include "game/economy/withdraw/WithdrawServerCalls.h"
#include "game/economy/withdraw/WithdrawalRerodItem.h"
#include "game/framework/events/EventManager.h"
#include "game/ui/UIConst.h"

namespace {

// Space between two history rows and above the first.
constexpr float kRowGap = 20.0f;

template <auto Method>
PointerHandler Tap(WithdrawalRecordPanel* panel) {
    return PointerHandler::Bind<Method>(panel);
}

void SetSprite(engine::ui::Image* image, const char* path) {
    if (image) {
        image->sprite = engine::ui::ViewBuilder::ResolveSprite(path);
    }
}

}  // namespace

void WithdrawalRecordPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    using engine::ui::Button;
    CloseBtn = view.Require<Button>("CloseBtn");
    BackBtn = view.Require<Button>("BackBtn");
    NextBtn = view.Require<Button>("NextBtn");
    // Button and image are two components of the same node, so the name is used twice.
    BackBtnImg = view.Require<engine::ui::Image>("BackBtn");
    NextBtnImg = view.Require<engine::ui::Image>("NextBtn");
    PageNum = view.Require<engine::ui::Text>("PageNum");
    Content = view.RequireNode("Content");
    RecordItem = view.Require<WithdrawalRerodItem>("RecordItem");
    RecordItem->BindTexts();
}

WithdrawalRecordPanel::WithdrawalRecordPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::WithdrawalRecordPanel), std::move(param)) {
    RegisterWithdrawKinds();
}

WithdrawalRecordPanelCtrl* WithdrawalRecordPanel::Ctrl() const {
    return dynamic_cast<WithdrawalRecordPanelCtrl*>(mCtrlBase.Get());
}

// The same list serves attaching and detaching, so a button added here is also released on close.
// Needs a bound controller.
void WithdrawalRecordPanel::AttachTaps(bool attach) {
    WithdrawalRecordPanelCtrl* ctrl = Ctrl();
    UIEvent::BindClicks(
        {
            {ctrl->CloseBtn->node(), Tap<&WithdrawalRecordPanel::OnCloseBtnClock>(this)},
            {ctrl->BackBtn->node(), Tap<&WithdrawalRecordPanel::OnBackBtnClock>(this)},
            {ctrl->NextBtn->node(), Tap<&WithdrawalRecordPanel::OnNextBtnClock>(this)},
        },
        attach);
}

void WithdrawalRecordPanel::OnOpen(UIOpenParam param) {
    // Taken before the base call; opening an already open panel passes the new param on but
    // neither subscribes nor requests again.
    const bool wasOpen = m_shown;
    UIBasePanel::OnOpen(std::move(param));
    WithdrawalRecordPanelCtrl* ctrl = Ctrl();
    if (!ctrl || wasOpen) {
        return;
    }
    m_shown = true;
    AttachTaps(true);
    // Subscribed before SetCurPage sends the first request, so even an immediate answer is heard.
    ctrl->AutoRelease(EventManager::OnGetWithdrawals().Subscribe(
        engine::Delegate<void(const Withdrawals&)>::Bind<&WithdrawalRecordPanel::OnGetWithdrawals>(
            this)));
    // A new opening starts over: the page count is the next answer's.
    m_PageCount = 0;
    SetCurPage(1);
    CAnalytics::Instance().OnWithdrawClick();
    EventManager::OnAddEndPos().BroadCastEvent(GlobalEnum::AppEndPos::Withdraw_record);
}

void WithdrawalRecordPanel::SetCurPage(int value) {
    // With 3 pages, 5 becomes 3 and 0 becomes 1; while the count is 0 there is no upper limit.
    int page = std::max(value, 1);
    if (m_PageCount > 0) {
        page = std::min(page, m_PageCount);
    }
    m_CurPage = page;
    GetRecord();
    ShowBounds();
}

void WithdrawalRecordPanel::GetRecord() {
    // An emptied call slot is skipped instead of throwing std::bad_function_call.
    if (auto& request = WithdrawServerCalls::Current().GetWithdrawalsRecord) {
        request(m_CurPage, PageSize);
    }
}

void WithdrawalRecordPanel::ShowBounds() {
    WithdrawalRecordPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // Pages count from 1: on the first page there is nothing to go back to.
    const bool back = m_CurPage > 1;
    const bool next = m_CurPage < m_PageCount;
    ctrl->BackBtn->SetInteractable(back);
    ctrl->NextBtn->SetInteractable(next);
    SetSprite(ctrl->BackBtnImg, back ? "Common/LastPage" : "Common/NotLastPage");
    SetSprite(ctrl->NextBtnImg, next ? "Common/NextPage" : "Common/NotNextPage");
}

void WithdrawalRecordPanel::OnBackBtnClock(PointerEventData&) {
    // A disabled button still hears the tap; its bound says no.
    if (m_shown && Ctrl()->BackBtn->interactable()) {
        SetCurPage(m_CurPage - 1);
    }
}

void WithdrawalRecordPanel::OnNextBtnClock(PointerEventData&) {
    if (m_shown && Ctrl()->NextBtn->interactable()) {
        SetCurPage(m_CurPage + 1);
    }
}

void WithdrawalRecordPanel::OnCloseBtnClock(PointerEventData&) {
    Close();
}

void WithdrawalRecordPanel::OnGetWithdrawals(const Withdrawals& w) {
    WithdrawalRecordPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !m_shown) {
        return;
    }
    m_PageCount = w.pages;
    for (std::size_t i = 0; i < ctrl->Content->childCount(); ++i) {
        engine::Node* child = ctrl->Content->GetChild(i);
        // Hidden as well as destroyed, so an old row is switched off even if its node lingers.
        if (auto* row = child->GetComponent<WithdrawalRerodItem>()) {
            row->OnHide();
        }
        engine::Node::Destroy(child);
    }
    // The rows stack down from the top of the list; the list grows to hold them all.
    const float rowHeight =
        engine::ui::RectTransform::Ensure(ctrl->RecordItem->node()).sizeDelta().y;
    const float step = rowHeight + kRowGap;
    // For 100-high rows the step is 120: three rows land at -20, -140 and -260, y ends at -380 and
    // the list becomes 380 high. An empty page leaves 20.
    float y = -kRowGap;
    for (const Record& record : w.records) {
        engine::Node* copy =
            engine::ui::ViewBuilder::Instantiate(ctrl->RecordItem->node(), ctrl->Content);
        engine::ui::RectTransform::Ensure(copy).SetAnchoredPosition({0.0f, y});
        copy->GetComponent<WithdrawalRerodItem>()->OnInit(record);
        y -= step;
    }
    engine::ui::RectTransform& content = engine::ui::RectTransform::Ensure(ctrl->Content);
    content.SetSizeDelta({content.sizeDelta().x, -y});
    // Back to the top, since the previous page may have been left scrolled down.
    content.SetAnchoredPosition({content.anchoredPosition().x, 0.0f});
    ctrl->PageNum->SetText(std::to_string(m_CurPage) + "/" + std::to_string(m_PageCount));
    // The count may have changed what the next button allows.
    ShowBounds();
}

void WithdrawalRecordPanel::Close(engine::Action callBack) {
    if (!Ctrl() || !m_shown) {
        return;
    }
    // Cleared first: a second Close returns early and a late answer is dropped by
    // OnGetWithdrawals.
    m_shown = false;
    UIBasePanel::Close(std::move(callBack));
    AttachTaps(false);
    // Counterpart of the OnAddEndPos broadcast in OnOpen.
    EventManager::OnCloseEndPos().BroadCastEvent();
}

void WithdrawalRecordPanel::ResetPanel() {
    WithdrawalRecordPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // The first reset saves the label text found in the view and later ones restore it, so it must
    // run before an answer has overwritten the label.
    if (!m_pageNumKept) {
        m_pageNumKept = true;
        m_builtPageNum = ctrl->PageNum->text();
    }
    ctrl->PageNum->SetText(m_builtPageNum);
    // The template row stays hidden; OnInit switches each copy on.
    ctrl->RecordItem->node()->SetActive(false);
    for (std::size_t i = 0; i < ctrl->Content->childCount(); ++i) {
        engine::Node::Destroy(ctrl->Content->GetChild(i));
    }
}
