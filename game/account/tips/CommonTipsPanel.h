#pragma once
// The message dialog: a text, an OK button and an optional close button; both buttons run the
// OK action and close the dialog. A native ad of the ad bridge shows while it is open.

#include <string>

#include "engine/core/Delegate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class CommonTipsPanelParam : public UIOpenParameterBase {
public:
    CommonTipsPanelParam() = default;
    CommonTipsPanelParam(std::string tip, bool showClose, engine::Action okAction = {},
                         engine::Action openAction = {})
        : TipStr(std::move(tip)),
          isShowCloseBtn(showClose),
          OkBtnAction(std::move(okAction)),
          OpenAction(std::move(openAction)) {}
    std::string TipStr;
    bool isShowCloseBtn = true;
    engine::Action OkBtnAction;
    engine::Action OpenAction;
};

class CommonTipsPanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Text* ContentText = nullptr;
    engine::ui::Button* OkBtn = nullptr;
    engine::ui::Button* CloseBtn = nullptr;
    void Bind(const engine::ui::ViewBinder& view) override;
};

class CommonTipsPanel : public UIBasePanel {
public:
    explicit CommonTipsPanel(UIOpenParam param);

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;

    void OnOkBtnClick(PointerEventData& data);
    void OnCloseBtnClick(PointerEventData& data);

    // Whether this dialog shows the ad bridge's native ad.
    bool nativeIsShowed() const { return m_nativeShown; }

private:
    CommonTipsPanelCtrl* Ctrl() const;
    void Confirm();
    std::shared_ptr<CommonTipsPanelParam> m_param;
    bool m_nativeShown = false;
};
