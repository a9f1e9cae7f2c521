#pragma once
// The WeChat binding panel: a player without a WeChat identity agrees to the privacy policy
// and the terms of use and starts the host's WeChat authorisation; the code that comes back
// is bound to the account on the server.
// May use: the economy bridge, net, analytics, persistence, game/ui and the framework.

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class BindWechatPanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Button* CloseBtn = nullptr;
    engine::ui::Button* BindBtn = nullptr;
    engine::ui::Button* AgreeBtn = nullptr;
    // Shown while the player agrees; the template sets its first state.
    engine::Node* AgreeObj = nullptr;
    engine::ui::Button* YinSiBtn = nullptr;
    engine::ui::Button* XieYiBtn = nullptr;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class BindWechatPanel : public UIBasePanel {
public:
    explicit BindWechatPanel(UIOpenParam param);

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    void ResetPanel() override;

    void OnCloseBtnClick(PointerEventData& data);
    void OnBindBtnClick(PointerEventData& data);
    void OnAgreeBtnClick(PointerEventData& data);
    void OnYinSiBtnClick(PointerEventData& data);
    void OnXieYiBtnClick(PointerEventData& data);

    // The host's authorisation answer for a binding: "0" with the code binds it, "-1", "-2"
    // and "-3" (refused, cancelled, WeChat missing) are reported like a login's.
    void WXBindCallBack(const std::string& status, const std::string& code);
    // A bind tap started an authorisation whose answer has not come.
    bool waitingForCode() const { return m_waitingForCode; }

    BindWechatPanelCtrl* Ctrl() const;
    bool shown() const { return m_shown; }

private:
    void AttachTaps(bool attach);

    bool m_shown = false;
    bool m_waitingForCode = false;
    bool m_agreeKept = false;
    bool m_builtAgree = false;
};
