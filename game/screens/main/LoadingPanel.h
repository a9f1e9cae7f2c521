#pragma once
// The picture loading panel: a looping animation and one of four tips while a picture is
// prepared. It closes when the scene says it is ready, or after 3 seconds at the latest.

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"

class LoadingPanelCtrl : public UIBasePanelCtrl {
public:
    engine::Node* loadingAC = nullptr;
    engine::ui::Text* TipsText = nullptr;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class LoadingPanel : public UIBasePanel {
public:
    static inline const std::vector<std::string> tipsStrs = {
        "在线10秒就可以免费领红包呦!", "明日上线免费领取新模板哦", "没画完的作品可以在【我的】查看",
        "就涂你开心，就图你开心～"};
    static constexpr float MaxShowTime = 3.0f;

    explicit LoadingPanel(UIOpenParam param = nullptr);
    ~LoadingPanel() override;

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    bool isOpen() const { return m_open; }
    const std::string& tip() const { return m_tip; }
    // How often the loading animation has been (re)started.
    int animationStarts() const { return m_animationStarts; }

    void loadSVGProg(float value);
    void OnCloseLoadingPanel();

private:
    LoadingPanelCtrl* Ctrl() const;
    void OnTimeOut();

    std::string m_tip;
    int m_animationStarts = 0;
    bool m_open = false;
};
