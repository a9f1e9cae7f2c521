#pragma once
// Shown while a rewarded video is not ready: a bar fills over 5.1 s, then a toast says so and
// the panel closes.

#include <memory>

#include "engine/tween/ValueTween.h"
#include "engine/ui/Slider.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"

class TipsVideoPanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Slider* SliderPlanVideo = nullptr;
    void Bind(const engine::ui::ViewBinder& view) override;
};

class TipsVideoPanel : public UIBasePanel {
public:
    static constexpr double FillSeconds = 5.1;

    explicit TipsVideoPanel(UIOpenParam param);
    ~TipsVideoPanel() override;
    void OnOpen(UIOpenParam param) override;

private:
    TipsVideoPanelCtrl* Ctrl() const;
    float GetBar() const;
    void SetBar(float value);
    void OnFilled();
    std::shared_ptr<engine::tween::ValueTween<float>> m_fill;
};
