/*
 * Shows a prop reward and settles it on close. Opening sets the number and queues the opener's
 * action; the button leads to Close, which changes the player's count by GameConfig::RewardPopNum
 * and then runs the queued actions. m_shown lets each showing settle only once.
 */
#include "game/economy/props/GetPropsPanel.h"

#include "engine/core/Node.h"
#include "game/framework/config/GameConfig.h"
#include "game/framework/utils/Format.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/UIConst.h"
#include "game/ui/UIManager.h"

void RegisterPropsKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<GetPropsPanelCtrl>("GetPropsPanelCtrl");
}

void GetPropsPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    NumText = view.Require<engine::ui::Text>("NumText");
    OkBtn = view.Require<engine::ui::Button>("OkBtn");
}

GetPropsPanel::GetPropsPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::GetPropsPanel), std::move(param)) {
    RegisterPropsKinds();
}

GetPropsPanelCtrl* GetPropsPanel::Ctrl() const {
    return dynamic_cast<GetPropsPanelCtrl*>(mCtrlBase.Get());
}

void GetPropsPanel::OnOpen(UIOpenParam param) {
    UIBasePanel::OnOpen(param);
    GetPropsPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    auto props = ParamAs<GetPropsPanelParam>(param);
    // Without a usable parameter the panel still opens, with 0 props and no action.
    if (!props) {
        props = std::make_shared<GetPropsPanelParam>();
    }
    m_shown = true;
    // Moved out of the parameter, so handing the same object over again cannot queue its action
    // twice.
    if (props->ClosetAction) {
        m_closetActions.push_back(props->ClosetAction);
        props->ClosetAction = {};
    }
    const auto ok = PointerHandler::Bind<&GetPropsPanel::OnOkBtnClick>(this);
    // Opening again while shown must not attach the handler a second time.
    UIEvent::RemoveListener(ctrl->OkBtn->node(), PointerEventKind::Click, ok);
    UIEvent::AddListener(ctrl->OkBtn->node(), PointerEventKind::Click, ok);
    ctrl->NumText->SetText(Format("自动涂色 <color=#FF5F5F>x{0}</color>", props->PropsNum));
}

void GetPropsPanel::OnOkBtnClick(PointerEventData&) {
    Close();
}

void GetPropsPanel::Close(engine::Action callBack) {
    GetPropsPanelCtrl* ctrl = Ctrl();
    // Only a shown panel pays out: a second close (a tap racing the framework's close) does not.
    if (!ctrl || ctrl->m_AlwaysShow || !m_UIMgr || !m_shown) {
        return;
    }
    // Cleared before the base close, so a nested Close stops at the test above.
    m_shown = false;
    UIEvent::RemoveListener(ctrl->OkBtn->node(), PointerEventKind::Click,
                            PointerHandler::Bind<&GetPropsPanel::OnOkBtnClick>(this));
    UIBasePanel::Close(std::move(callBack));
    PlayerDataMgr::Instance().OnChangePopNum(GameConfig::RewardPopNum);
    // An action may open this panel again: run the ones taken so far from a copy.
    std::vector<engine::Action> actions;
    // The swap empties the member first, so an action queued by a reopening waits for that
    // showing's close and does not disturb this loop.
    actions.swap(m_closetActions);
    for (const engine::Action& action : actions) {
        if (action) {
            action();
        }
    }
}
