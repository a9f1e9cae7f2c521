/*
 * Runs the works panel as two tabs over one grid. OnOpen collects the lists, attaches buttons and
 * events and shows the finished tab; a tab tap or a refresh then goes through SetClickBtnState,
 * which restyles both tabs and refills the grid. The picture to resume waits in m_CurItemData
 * until the close button's callback, Resume, starts it. m_shown guards both ends, so opening and
 * closing take effect only in alternation.
 */
#include "game/screens/mine/MinePanel.h"

#include "game/framework/events/EventManager.h"
#include "game/screens/main/PaintRootPort.h"
#include "game/screens/main/PanelButtons.h"
#include "game/screens/mine/Mine.h"
#include "game/screens/mine/MinePanelDataMgr.h"
#include "game/screens/mine/MinePanelGridAdapter.h"
#include "game/ui/UIConst.h"

void MinePanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    FinishBtn = view.Require<engine::ui::Button>("FinishBtn");
    UnFinishedBtn = view.Require<engine::ui::Button>("UnFinishedBtn");
    FinishedText = view.Require<engine::ui::Text>("FinishedText");
    UnFinishedText = view.Require<engine::ui::Text>("UnFinishedText");
    SeceltedSprite = view.Require<engine::ui::Image>("SeceltedSprite");
    NotSeceltedSprite = view.Require<engine::ui::Image>("NotSeceltedSprite");
    SeceltedColor = view.Require<engine::ui::Image>("SeceltedColor");
    NotSeceltedColor = view.Require<engine::ui::Image>("NotSeceltedColor");
    CloseBtn = view.Require<engine::ui::Button>("CloseBtn");
    MineGridAdpter = view.Require<MinePanelGridAdapter>("MineGridAdpter");
}

MinePanel::MinePanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::MinePanel), std::move(param)) {
    RegisterMineKinds();
}

MinePanelCtrl* MinePanel::Ctrl() const {
    return dynamic_cast<MinePanelCtrl*>(mCtrlBase.Get());
}

void MinePanel::OnOpen(UIOpenParam param) {
    // A second open while shown would subscribe twice; the first opening's picture stays.
    if (m_shown) {
        return;
    }
    UIBasePanel::OnOpen(param);
    MinePanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    m_shown = true;
    m_Param = ParamAs<MinePanelParam>(param);
    // A missing parameter becomes an empty one, which means that no picture is waiting.
    if (!m_Param) {
        m_Param = std::make_shared<MinePanelParam>();
    }
    m_CurItemData = m_Param->CurItemData;
    // The lists must be collected before SetClickBtnState below hands one of them to the grid.
    MinePanelDataMgr::Instance().OnInitData();
    ctrl->MineGridAdpter->Reset();
    AttachButtons(true);
    ctrl->AutoRelease(EventManager::OnRefreshSelectPanel().Subscribe(
        engine::Action::Bind<&MinePanel::OnRefreshSelectPanel>(this)));
    ctrl->AutoRelease(EventManager::OnBackGame().Subscribe(
        engine::Delegate<void(MainItemData*)>::Bind<&MinePanel::OnBackGame>(this)));
    SetClickBtnState(true);
}

void MinePanel::AttachButtons(bool attach) {
    MinePanelCtrl* ctrl = Ctrl();
    // One list serves both attaching and detaching, so the two calls name the same buttons and
    // handlers. The controller is used unchecked here and must exist.
    AttachPanelButtons(
        {
            {ctrl->CloseBtn, engine::Action::Bind<&MinePanel::OnCloseBtnClick>(this)},
            {ctrl->FinishBtn, engine::Action::Bind<&MinePanel::OnFinishBtnClick>(this)},
            {ctrl->UnFinishedBtn, engine::Action::Bind<&MinePanel::OnUnFinishedBtnClick>(this)},
        },
        attach);
}

void MinePanel::SkinTab(engine::ui::Image* tab, const engine::ui::Image* look) {
    if (!tab || !look) {
        return;
    }
    tab->sprite = look->sprite;
    tab->type = look->type;
    tab->color = look->color;
    tab->cornerRadius = look->cornerRadius;
}

void MinePanel::SetClickBtnState(bool isFinish) {
    MinePanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // Either button may lack an image: SkinTab and the resizing loop both skip null.
    auto* finishImage = ctrl->FinishBtn->node()->GetComponent<engine::ui::Image>();
    auto* unfinishedImage = ctrl->UnFinishedBtn->node()->GetComponent<engine::ui::Image>();
    const engine::ui::Image* on = ctrl->SeceltedSprite;
    const engine::ui::Image* off = ctrl->NotSeceltedSprite;
    // The looks are swapped between the tabs: with isFinish false the finished tab takes `off` and
    // the unfinished tab takes `on`.
    SkinTab(finishImage, isFinish ? on : off);
    SkinTab(unfinishedImage, isFinish ? off : on);
    const engine::Color onColor = ctrl->SeceltedColor->color;
    const engine::Color offColor = ctrl->NotSeceltedColor->color;
    ctrl->FinishedText->color = isFinish ? onColor : offColor;
    ctrl->UnFinishedText->color = isFinish ? offColor : onColor;
    m_State = isFinish ? FinishedTab : UnfinishedTab;
    MinePanelDataMgr& works = MinePanelDataMgr::Instance();
    ctrl->MineGridAdpter->SetData(isFinish ? works.m_CompleteItems : works.m_UnfinishedItems);
    // Resizing comes after SkinTab because the native size depends on the sprite just assigned.
    for (engine::ui::Image* tab : {finishImage, unfinishedImage}) {
        if (tab) {
            tab->SetNativeSize();
        }
    }
}

void MinePanel::OnRefreshSelectPanel() {
    // A picture may have been completed in the viewer, so both lists are rebuilt before the same
    // tab is drawn again.
    MinePanelDataMgr::Instance().OnInitData();
    SetClickBtnState(m_State == FinishedTab);
}

void MinePanel::OnBackGame(MainItemData* itemData) {
    // The picture the panel was opened with wins, then one already held, then the one handed back.
    // Opened with null, the panel keeps the first picture A it receives and ignores a later B
    // while A is held.
    if (m_Param && m_Param->CurItemData) {
        m_CurItemData = m_Param->CurItemData;
    } else if (!m_CurItemData) {
        m_CurItemData = itemData;
    }
}

void MinePanel::OnFinishBtnClick() {
    SetClickBtnState(true);
}

void MinePanel::OnUnFinishedBtnClick() {
    SetClickBtnState(false);
}

void MinePanel::OnCloseBtnClick() {
    if (!m_shown) {
        return;
    }
    // Resume travels as the close callback, so only this way of closing restarts a picture.
    Close(engine::Action::Bind<&MinePanel::Resume>(this));
}

void MinePanel::Resume() {
    MainItemData* item = m_CurItemData;
    // Taken out before the broadcast, so a repeated Resume finds nothing to start.
    m_CurItemData = nullptr;
    if (!item) {
        return;
    }
    // The coloring scene is emptied before the start event asks for the next picture.
    PaintRootPort::Current().Clear();
    EventManager::OnGmameStart().BroadCastEvent(item);
}

void MinePanel::Close(engine::Action callBack) {
    if (!m_shown || !Ctrl()) {
        return;
    }
    // Cleared before the base class closes, so a nested Close returns early.
    m_shown = false;
    UIBasePanel::Close(std::move(callBack));
    AttachButtons(false);
}
