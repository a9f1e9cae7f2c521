#pragma once
// The guide: four pages, each a looping clip of one gesture of the coloring screen and its
// caption, scrolled sideways one page at a time by the next button; the last page has the
// complete button. The clips are fetched once, on the first opening; a spinner turns until all
// four are prepared. The close button is there only for a player who has had the first
// ad-free notice.
// May use: game/net (the HTTP client), persistence, game/ui, the framework and engine/video.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class GuidePanelParam : public UIOpenParameterBase {
public:
    GuidePanelParam() = default;
    explicit GuidePanelParam(engine::Action close) : CloseAction(std::move(close)) {}

    // Runs when the guide closes, by any of its buttons.
    engine::Action CloseAction;
};

class GuidePanelCtrl : public UIBasePanelCtrl {
public:
    static constexpr int ClipCount = 4;

    engine::ui::ScrollRect* GuideScrollRect = nullptr;
    engine::ui::Text* TipsText = nullptr;
    engine::ui::Button* ContinueBtn = nullptr;
    engine::ui::Button* CompleteBtn = nullptr;
    engine::ui::Button* CloseBtn = nullptr;
    engine::Node* LoadingTrans = nullptr;
    std::array<engine::video::VideoPlayer*, ClipCount> VideoClips{};
    std::array<engine::ui::RawImage*, ClipCount> renders{};
    // The page marks under the caption, when the template has them ("Dots" / D0 ...).
    std::vector<engine::ui::Image*> dots;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class GuidePanel : public UIBasePanel {
public:
    static constexpr int LastPage = GuidePanelCtrl::ClipCount - 1;
    static constexpr float SpinnerStepSeconds = 0.01f;
    static constexpr float SpinnerStepDegrees = -1.0f;
    static constexpr double ScrollSeconds = 0.5;
    static constexpr engine::Color DotOn{0.902f, 0.275f, 0.224f, 1.0f};
    static constexpr engine::Color DotOff{0.902f, 0.827f, 0.714f, 1.0f};
    static inline const std::array<std::string, GuidePanelCtrl::ClipCount> tipsStrs{
        "点击数字对应区域上色",
        "两指打开可以放大涂色区域",
        "选中数字对应区域会以深色显示",
        "长按未上色区域跳转到该颜色",
    };

    explicit GuidePanel(UIOpenParam param);
    ~GuidePanel() override;

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;

    void OnContinueBtn(PointerEventData& data);
    void OnCloseBtn(PointerEventData& data);
    void OnClipPrepare(engine::video::VideoPlayer* player);

    GuidePanelCtrl* Ctrl() const;
    int curIndex = 0;
    std::vector<float> Page;
    int index = 0;
    bool isInit = false;
    // The spinner's turn so far, in degrees about the viewing axis.
    float spinnerAngle() const { return m_spinnerAngle; }
    bool spinnerTurning() const;

private:
    void SetUp();
    void ShowPage();
    // Caption and page marks of the page shown.
    void ShowCaption();
    void AttachClicks(bool attach);
    void TurnSpinner();
    void StopSpinner();
    float ScrollX() const;
    void SetScrollX(float x);

    std::shared_ptr<GuidePanelParam> m_Param;
    std::shared_ptr<engine::tween::Tween> m_scroll;
    float m_spinnerAngle = 0.0f;
    bool m_shown = false;
};

// Opens the guide; closeAction (if any) runs when it closes.
void OpenGuidePanel(engine::Action closeAction = {});

// Makes the panel's controller and the video player widget known (once per process).
void RegisterGuideKinds();
