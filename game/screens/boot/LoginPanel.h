#pragma once
// The login screen: WeChat login for a new player, a one-tap login for a checked one, straight
// to loading for a known player; a progress bar over the start-up answers, a 15 s time-out,
// then the main panel, the autosave and the background music.

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Slider.h"
#include "engine/ui/ViewTemplate.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIWidgets.h"

// The login view's widgets, bound by node name.
struct LoginPanelCtrl {
    UIButton* LoginBtn = nullptr;
    UIButton* LoginAgreementBtn = nullptr;
    engine::Node* AgreementCheck = nullptr;
    engine::Node* Agreement = nullptr;
    UIButton* OneCheckLoginBtn = nullptr;
    UIButton* OneCheckAgreementBtn = nullptr;
    engine::Node* OneCheckAgreementCheck = nullptr;
    engine::Node* OneCheckAgreement = nullptr;
    UIButton* YinSiBtn = nullptr;
    UIButton* XieYiBtn = nullptr;
    engine::ui::Slider* sliderLoading = nullptr;
    UIButton* AgeBtn = nullptr;
    engine::Node* objYS = nullptr;
    UIButton* btnYS = nullptr;
    UIButton* btnXY = nullptr;
    UIButton* btnNo = nullptr;
    UIButton* btnYesContinue = nullptr;
    engine::Node* WeChatObj = nullptr;
    UIButton* GoGameBtn = nullptr;

    void Bind(const engine::ui::ViewBinder& view);
};

class LoginPanel : public UIBasePanel {
public:
    GlobalEnum::LoginPanelState m_PanelState = GlobalEnum::LoginPanelState::WeChat;
    float m_LoadingTime = 0.0f;
    float m_Loadinginterval = 0.01f;
    float m_MaxLoadingTime = 15.0f;
    float loging = 0.0f;
    LoginPanelCtrl m_Ctrl;

    explicit LoginPanel(UIOpenParam param = nullptr);
    ~LoginPanel() override;

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    bool isOpen() const { return m_open; }

    GlobalEnum::LoginPanelState PanelState() const { return m_PanelState; }
    void PanelState(GlobalEnum::LoginPanelState state);
    void ShowPanelByState();

    void WXLoginCallBack(const std::string& code);

    void OnLoginBtnClick();
    void OnOneCheckLoginBtnClick();
    void OnLoginAgreementBtnClick();
    void OnOneCheckAgreementBtnClick();
    void OnYinSiBtnClick();
    void OnXieYiBtnClick();
    void OnAgeBtnClick();
    void OnGoGameBtnClick();
    void OnBtnNoClick();
    void OnBtnYesContinueClick();
    void OnClickLogin();

    void LoadingRoutine();
    void RaiseBar();
    void FinishLogin();

private:
    void AttachButtons(bool attach);
    void StopTasks();

    bool m_open = false;
    bool m_bound = false;
};
