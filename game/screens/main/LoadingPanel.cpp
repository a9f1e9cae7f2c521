/*
 * Shows the loading panel and sees to it that it goes away again. OnOpen starts the animation and
 * the time limit, subscribes to the progress and close events and picks a tip. The close event and
 * the time-out both end in Close, which acts only while m_open is set. The time-out is a TimeMgr
 * task bound to this panel, so it is removed on restart, on close and on destruction.
 */
#include "game/screens/main/LoadingPanel.h"

#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/screens/main/LoadingSpinner.h"
#include "game/screens/main/MainScreenKinds.h"
#include "game/ui/UIConst.h"

void LoadingPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    loadingAC = view.RequireNode("loadingAC");
    TipsText = view.Require<engine::ui::Text>("TipsText");
}

LoadingPanel::LoadingPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::LoadingPanel), std::move(param)) {
    RegisterMainScreenKinds();
}

LoadingPanel::~LoadingPanel() {
    if (TimeMgr* timers = TimeMgr::Instance()) {
        // An equal Bind of method and object identifies the task; it must not outlive the panel it
        // calls.
        timers->RemoveTask(engine::Action::Bind<&LoadingPanel::OnTimeOut>(this));
    }
}

LoadingPanelCtrl* LoadingPanel::Ctrl() const {
    // Null when there is no controller or it has another type, so callers test the result.
    return dynamic_cast<LoadingPanelCtrl*>(mCtrlBase.Get());
}

void LoadingPanel::OnOpen(UIOpenParam param) {
    UIBasePanel::OnOpen(param);
    LoadingPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    m_open = true;
    loadSVGProg(0.0f);
    // Opening again while shown must not subscribe twice.
    ctrl->RemoveAllListener();
    ctrl->releaseIDList.clear();
    ctrl->AutoRelease(EventManager::OnLoadingProgress().Subscribe(
        engine::Delegate<void(float)>::Bind<&LoadingPanel::loadSVGProg>(this)));
    ctrl->AutoRelease(EventManager::OnCloseLoadingPanel().Subscribe(
        engine::Action::Bind<&LoadingPanel::OnCloseLoadingPanel>(this)));
    // The remainder keeps the index inside the list even if 4 comes out: 4 % 4 is 0.
    m_tip = tipsStrs[static_cast<std::size_t>(Tools::SysRandom(0, 4)) % tipsStrs.size()];
    ctrl->TipsText->SetText(m_tip);
}

void LoadingPanel::loadSVGProg(float value) {
    Tools::Debug(GlobalEnum::DebugColor::Normal, "播放动画");
    // Exactly 0 marks the start of a load and begins the time limit afresh, dropping the old task
    // first so that only one is pending. A later value such as 0.5 leaves the deadline alone but
    // still restarts the spinner below.
    if (value == 0.0f) {
        TimeMgr* timers = TimeMgr::Instance();
        const engine::Action timeOut = engine::Action::Bind<&LoadingPanel::OnTimeOut>(this);
        timers->RemoveTask(timeOut);
        timers->AddTask(MaxShowTime, false, timeOut);
    }
    ++m_animationStarts;
    if (LoadingPanelCtrl* ctrl = Ctrl()) {
        if (auto* spinner = ctrl->loadingAC->GetComponent<LoadingSpinner>()) {
            spinner->Restart();
        }
    }
}

void LoadingPanel::OnTimeOut() {
    Close();
}

void LoadingPanel::OnCloseLoadingPanel() {
    Close();
}

void LoadingPanel::Close(engine::Action callBack) {
    // A second close returns here, and its callBack is not run.
    if (!m_open) {
        return;
    }
    m_open = false;
    // A time-out left from this opening must not close the next one.
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::Action::Bind<&LoadingPanel::OnTimeOut>(this));
    }
    // callBack is captured by value because the parameter is gone if the action runs after this
    // method returns.
    UIBasePanel::Close(engine::Action::Keyed(this, [callBack] {
        Tools::Debug(GlobalEnum::DebugColor::Normal, "guanbi");
        if (callBack) {
            callBack();
        }
    }));
}
