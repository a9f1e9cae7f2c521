/*
 * Keeps the player on the consent screen until the agreement toggle is on. BindView has to run
 * before Start, which attaches the handlers to the bound widgets. The toggle's handler copies its
 * value into IsLogin, and the start button reads that flag: it either loads the splash scene or
 * opens the objYS dialog, whose yes button turns the toggle on.
 */
#include "game/screens/boot/TovikLoading.h"

#include "engine/core/Engine.h"
#include "engine/ui/ViewTemplate.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/screens/boot/SplashADSample.h"
#include "platform/api/Platform.h"

namespace {

void OpenUrl(const std::string& url) {
    if (platform::Platform* host = engine::Engine::Current().platform()) {
        host->device().OpenURL(url);
    }
}

}  // namespace

void TovikLoading::BindView(engine::Node* view) {
    const engine::ui::ViewBinder binder(view, "TovikLoading");
    BeganBtn = binder.Require<UIButton>("BeganBtn");
    agreeToggle = binder.Require<engine::ui::Toggle>("agreeToggle");
    objYS = binder.RequireNode("objYS");
    YesAgreeBtn = binder.Require<UIButton>("YesAgreeBtn");
    NoAgreeBtn = binder.Require<UIButton>("NoAgreeBtn");
    YINSIBtn = binder.Require<UIButton>("YINSIBtn");
    BtnYS = binder.Require<UIButton>("BtnYS");
    UserBtn = binder.Require<UIButton>("UserBtn");
    BtnXY = binder.Require<UIButton>("BtnXY");
}

void TovikLoading::Start() {
    IsLogin = false;
    if (objYS) {
        objYS->SetActive(false);
    }
    // BindView fills the widgets together, so this one pointer stands for them all and the lines
    // below use the others unchecked.
    if (!BeganBtn) {
        return;  // no view bound
    }
    BeganBtn->AddOnClick(engine::Action::Bind<&TovikLoading::OnBeganBtnClick>(this));
    agreeToggle->AddOnValueChanged(
        engine::Delegate<void(bool)>::Bind<&TovikLoading::OnAgreeChanged>(this));
    YesAgreeBtn->AddOnClick(engine::Action::Bind<&TovikLoading::OnYesAgreeBtnClick>(this));
    NoAgreeBtn->AddOnClick(engine::Action::Bind<&TovikLoading::OnNoAgreeBtnClick>(this));
    YINSIBtn->AddOnClick(engine::Action::Bind<&TovikLoading::OnPrivacyClick>(this));
    BtnYS->AddOnClick(engine::Action::Bind<&TovikLoading::OnPrivacyClick>(this));
    UserBtn->AddOnClick(engine::Action::Bind<&TovikLoading::OnTermsClick>(this));
    BtnXY->AddOnClick(engine::Action::Bind<&TovikLoading::OnTermsClick>(this));
}

void TovikLoading::OnBeganBtnClick() {
    if (IsLogin) {
        engine::Engine::Current().scenes().LoadScene(SplashADSample::SceneName);
    } else if (objYS) {
        objYS->SetActive(true);
    }
}

void TovikLoading::OnAgreeChanged(bool isOn) {
    IsLogin = isOn;
}

void TovikLoading::OnYesAgreeBtnClick() {
    objYS->SetActive(false);
    // Consent is given through the toggle and not by writing IsLogin, so the box on screen and the
    // flag agree. The player still has to tap the start button afterwards.
    agreeToggle->SetIsOn(true);
}

void TovikLoading::OnNoAgreeBtnClick() {
    // Closing the dialog leaves the toggle as it was, so the next tap on start opens it again.
    objYS->SetActive(false);
}
void TovikLoading::OnPrivacyClick() {
    OpenUrl(GlobalConfig::YinSiUrl());
}
void TovikLoading::OnTermsClick() {
    OpenUrl(GlobalConfig::XieYiUrl());
}
