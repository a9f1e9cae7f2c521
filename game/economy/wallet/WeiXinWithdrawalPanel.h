#pragma once
// The demonstration mode's WeChat withdrawal card: the novice packet it shows (0.10 once the
// free packet was credited, 0.88 before), and its close, which marks the free packet as done.

#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class WeiXinWithdrawalPanelParam : public UIOpenParameterBase {
public:
    std::string UpdateTxt;
    // Kept for the callers; the panel runs neither.
    engine::Action OpenAction;
    engine::Action CloseAction;
};

class WeiXinWithdrawalPanelCtrl : public UIBasePanelCtrl {
public:
    engine::Node* Reward10 = nullptr;
    engine::Node* Reward88 = nullptr;
    engine::ui::Button* BtnClose = nullptr;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class WeiXinWithdrawalPanel : public UIBasePanel {
public:
    explicit WeiXinWithdrawalPanel(UIOpenParam param);

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    void OnCloseBtnClick(PointerEventData& data);

    WeiXinWithdrawalPanelCtrl* Ctrl() const;
    bool shown() const { return m_shown; }

private:
    void Attach(bool attach);
    bool m_shown = false;
};
