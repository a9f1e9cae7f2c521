/*
 * Runs one binding attempt at a time from tap to answer. A bind tap with the tick shown raises the
 * waiting flag and asks CZelmor for the login; the answer comes to WXBindCallBack, which lowers
 * the flag and sends the code to the server or reports the failure. OnOpen and Close keep m_shown
 * and the click handlers in step, and Close also ends a wait.
 */
#include "game/account/bind/BindWechatPanel.h"

#include "engine/core/Engine.h"
#include "game/account/bind/BindWechat.h"
#include "game/analytics/CAnalytics.h"
#include "game/economy/CZelmor.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/utils/Tools.h"
#include "game/net/NetworkManager.h"
#include "game/ui/UIConst.h"
#include "platform/api/Platform.h"

namespace {

template <auto Method>
PointerHandler Tap(BindWechatPanel* panel) {
    return PointerHandler::Bind<Method>(panel);
}

void OpenUrl(const std::string& url) {
    if (platform::Platform* host = engine::Engine::Current().platform()) {
        host->device().OpenURL(url);
    }
}

}  // namespace

void BindWechatPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    using engine::ui::Button;
    CloseBtn = view.Require<Button>("CloseBtn");
    BindBtn = view.Require<Button>("BindBtn");
    AgreeBtn = view.Require<Button>("AgreeBtn");
    AgreeObj = view.RequireNode("AgreeObj");
    YinSiBtn = view.Require<Button>("YinSiBtn");
    XieYiBtn = view.Require<Button>("XieYiBtn");
}

BindWechatPanel::BindWechatPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::BindWechatPanel), std::move(param)) {
    RegisterBindWechatKinds();
}

BindWechatPanelCtrl* BindWechatPanel::Ctrl() const {
    return dynamic_cast<BindWechatPanelCtrl*>(mCtrlBase.Get());
}

void BindWechatPanel::AttachTaps(bool attach) {
    BindWechatPanelCtrl* ctrl = Ctrl();
    UIEvent::BindClicks(
        {
            {ctrl->CloseBtn->node(), Tap<&BindWechatPanel::OnCloseBtnClick>(this)},
            {ctrl->BindBtn->node(), Tap<&BindWechatPanel::OnBindBtnClick>(this)},
            {ctrl->AgreeBtn->node(), Tap<&BindWechatPanel::OnAgreeBtnClick>(this)},
            {ctrl->YinSiBtn->node(), Tap<&BindWechatPanel::OnYinSiBtnClick>(this)},
            {ctrl->XieYiBtn->node(), Tap<&BindWechatPanel::OnXieYiBtnClick>(this)},
        },
        attach);
}

void BindWechatPanel::OnOpen(UIOpenParam param) {
    const bool wasOpen = m_shown;
    UIBasePanel::OnOpen(std::move(param));
    // A second open while shown still passes through the base class but stops here, so no button
    // gets its handler twice.
    if (!Ctrl() || wasOpen) {
        return;
    }
    m_shown = true;
    AttachTaps(true);
}

void BindWechatPanel::Close(engine::Action callBack) {
    // A close while not shown does nothing, and callBack is dropped rather than run.
    if (!Ctrl() || !m_shown) {
        return;
    }
    m_shown = false;
    // An answer after the close no longer belongs to a binding.
    m_waitingForCode = false;
    UIBasePanel::Close(std::move(callBack));
    AttachTaps(false);
}

void BindWechatPanel::ResetPanel() {
    BindWechatPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // The first call stores the tick's state and later calls bring it back: stored as false and
    // tapped to true, it is false again after the next reset.
    if (!m_agreeKept) {
        m_agreeKept = true;
        m_builtAgree = ctrl->AgreeObj->activeSelf();
    }
    ctrl->AgreeObj->SetActive(m_builtAgree);
}

void BindWechatPanel::OnCloseBtnClick(PointerEventData&) {
    Close();
}

void BindWechatPanel::OnAgreeBtnClick(PointerEventData&) {
    engine::Node* tick = Ctrl()->AgreeObj;
    tick->SetActive(!tick->activeSelf());
}

void BindWechatPanel::OnYinSiBtnClick(PointerEventData&) {
    OpenUrl(GlobalConfig::YinSiUrl());
}

void BindWechatPanel::OnXieYiBtnClick(PointerEventData&) {
    OpenUrl(GlobalConfig::XieYiUrl());
}

void BindWechatPanel::OnBindBtnClick(PointerEventData&) {
    // The tick's own active state is the consent; without it no wait starts and no login is
    // requested.
    if (!m_shown || !Ctrl()->AgreeObj->activeSelf()) {
        return;
    }
    Tools::Debug(GlobalEnum::DebugColor::Green, "***微信绑定：点击了绑定微信");
    // Raised before the login call, so that an answer arriving during that call already finds the
    // panel waiting.
    m_waitingForCode = true;
    // The host runs the authorisation and answers through gameRoot.weChatLogin.
    CZelmor::Instance().WechatLogin();
    CAnalytics::Instance().OnWechatClick();
}

void BindWechatPanel::WXBindCallBack(const std::string& status, const std::string& code) {
    // Lowered whatever the status, so one tap takes one answer. A "0" with an empty code, or an
    // unlisted status, ends the wait with neither a report nor a request.
    m_waitingForCode = false;
    if (status == "-1") {
        CAnalytics::Instance().OnLoginFail("用户已拒绝，授权失败");
    } else if (status == "-2") {
        CAnalytics::Instance().OnLoginFail("用户已取消，授权失败");
    } else if (status == "-3") {
        CAnalytics::Instance().OnLoginFail("应用程序未安装");
    } else if (status == "0" && !code.empty()) {
        NetworkManager::Instance().BindToWeChat(code);
    }
}
