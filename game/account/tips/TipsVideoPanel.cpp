/*
 * Runs a slider from empty to full with a linear tween, then opens a text tip and closes the
 * panel. The tween reaches the slider through GetBar and SetBar bound to this panel, so m_fill is
 * kept to stop it before the panel goes away.
 */
#include "game/account/tips/TipsVideoPanel.h"

#include "engine/tween/TweenManager.h"
#include "game/account/tips/TextTipsPanel.h"
#include "game/account/tips/Tips.h"
#include "game/ui/UIConst.h"
#include "game/ui/UIManager.h"

void TipsVideoPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    SliderPlanVideo = view.Require<engine::ui::Slider>("SliderPlanVideo");
}

TipsVideoPanel::TipsVideoPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::TipsVideoPanel), std::move(param)) {
    RegisterTipsKinds();
}

TipsVideoPanel::~TipsVideoPanel() {
    if (m_fill) {
        m_fill->Kill();
    }
}

TipsVideoPanelCtrl* TipsVideoPanel::Ctrl() const {
    return dynamic_cast<TipsVideoPanelCtrl*>(mCtrlBase.Get());
}

// Reads 0 while no controller or slider is bound, and SetBar then does nothing, so the tween can
// run without a view.
float TipsVideoPanel::GetBar() const {
    TipsVideoPanelCtrl* ctrl = Ctrl();
    return ctrl && ctrl->SliderPlanVideo ? ctrl->SliderPlanVideo->value() : 0.0f;
}

void TipsVideoPanel::SetBar(float value) {
    if (TipsVideoPanelCtrl* ctrl = Ctrl(); ctrl && ctrl->SliderPlanVideo) {
        ctrl->SliderPlanVideo->SetValue(value);
    }
}

void TipsVideoPanel::OnOpen(UIOpenParam param) {
    UIBasePanel::OnOpen(param);
    // Opening again while a fill is running would otherwise leave two tweens driving one slider.
    if (m_fill) {
        m_fill->Kill();
    }
    SetBar(0.0f);
    m_fill = engine::tween::TweenManager::Current().To<float>(
        engine::Delegate<float()>::Bind<&TipsVideoPanel::GetBar>(this),
        engine::Delegate<void(float)>::Bind<&TipsVideoPanel::SetBar>(this), 1.0f, FillSeconds);
    m_fill->SetEase(engine::tween::Ease::Linear);
    m_fill->OnComplete(engine::Action::Bind<&TipsVideoPanel::OnFilled>(this));
}

void TipsVideoPanel::OnFilled() {
    // Releasing the finished tween first leaves the destructor nothing to kill.
    m_fill.reset();
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenPanel<TextTipsPanel>(
            std::make_shared<TextTipsPanelParam>("广告还未准备好，请稍后重试！"));
    }
    Close();
}
