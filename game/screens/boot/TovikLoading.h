#pragma once
// The consent screen: the player ticks the privacy and terms box (or accepts the dialog) and
// taps start; only then is the splash scene loaded.

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIWidgets.h"

class TovikLoading : public engine::Component {
public:
    static constexpr const char* SceneName = "TovikLoading";

    UIButton* BeganBtn = nullptr;
    engine::ui::Toggle* agreeToggle = nullptr;
    bool IsLogin = false;
    engine::Node* objYS = nullptr;
    UIButton* YesAgreeBtn = nullptr;
    UIButton* NoAgreeBtn = nullptr;
    UIButton* YINSIBtn = nullptr;
    UIButton* BtnYS = nullptr;
    UIButton* UserBtn = nullptr;
    UIButton* BtnXY = nullptr;

    // Binds the widgets from the view built under `view`.
    void BindView(engine::Node* view);

    void OnBeganBtnClick();
    void OnAgreeChanged(bool isOn);
    void OnYesAgreeBtnClick();
    void OnNoAgreeBtnClick();
    void OnPrivacyClick();
    void OnTermsClick();

protected:
    void Start() override;
};
