/*
 * Pairs a controller that holds the view's close button with a panel that opens, listens for the
 * tap and closes itself.
 */
#pragma once
// The withdrawal notice: a text card with one close button.

#include "engine/ui/Button.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class WithdrawalNoticePanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Button* CloseBtn = nullptr;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class WithdrawalNoticePanel : public UIBasePanel {
public:
    explicit WithdrawalNoticePanel(UIOpenParam param);

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    void OnCloseBtnClick(PointerEventData& data);

    WithdrawalNoticePanelCtrl* Ctrl() const;
    bool shown() const { return m_shown; }

private:
    void Attach(bool attach);
    // True between a successful OnOpen and Close; both test it to ignore repeated calls.
    bool m_shown = false;
};
