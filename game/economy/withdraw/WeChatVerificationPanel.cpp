/*
 * Runs a slider puzzle from opening to pass, miss or time-out. OnOpen measures the travel, hooks
 * the slider and calls InitValue, which picks the pictures, places hole and piece and starts a
 * one-second countdown task. Dragging moves the piece through OnSliderMoved; letting go leads to
 * CheckMoveValue, which either sends the value and closes, or counts a miss and schedules Restart.
 * The timer tasks and slider delegates point at the panel itself, so Close removes them, and the
 * destructor stops the tasks as well.
 */
#include "game/economy/withdraw/WeChatVerificationPanel.h"

#include <cmath>
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/analytics/CAnalytics.h"
#include "game/economy/withdraw/WithdrawPanels.h"
#include "game/economy/withdraw/WithdrawServerCalls.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Tools.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIConst.h"

namespace {

// Children without an image or sprite are skipped, so the result may be shorter than the child
// count, or empty.
std::vector<std::shared_ptr<engine::ui::Sprite>> SpritesBelow(engine::Node* list) {
    std::vector<std::shared_ptr<engine::ui::Sprite>> sprites;
    for (std::size_t i = 0; i < list->childCount(); ++i) {
        auto* image = list->GetChild(i)->GetComponent<engine::ui::Image>();
        if (image && image->sprite) {
            sprites.push_back(image->sprite);
        }
    }
    return sprites;
}

std::shared_ptr<engine::ui::Sprite> Pick(
    const std::vector<std::shared_ptr<engine::ui::Sprite>>& sprites) {
    if (sprites.empty()) {
        return nullptr;
    }
    return sprites[static_cast<std::size_t>(Tools::SysRandom(0, static_cast<int>(sprites.size())))];
}

// A float between lo and hi (either order), in ten-thousandths.
float Between(float lo, float hi) {
    if (hi < lo) {
        std::swap(lo, hi);
    }
    return lo + (hi - lo) * static_cast<float>(Tools::SysRandom(0, 10001)) / 10000.0f;
}

void ShowSprite(engine::ui::Image* image, const std::shared_ptr<engine::ui::Sprite>& sprite,
                bool naturalSize) {
    if (!image || !sprite) {
        return;
    }
    image->sprite = sprite;
    if (naturalSize) {
        image->SetNativeSize();
    }
}

}  // namespace

void WeChatVerificationPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    using engine::ui::Image;
    BgRect = view.RequireNode("BgRect");
    Bg1 = view.Require<Image>("Bg1");
    Bg2 = view.Require<Image>("Bg2");
    WhiteMask = view.RequireNode("WhiteMask");
    WhiteMask_Img = view.Require<Image>("WhiteMask_Img");
    ColorMask = view.RequireNode("ColorMask");
    ColorMask_Img = view.Require<Image>("ColorMask_Img");
    ColorBg = view.RequireNode("ColorBg");
    Slider = view.Require<UISlider>("Slider");
    TipText = view.RequireNode("TipText");
    TimeOut_Obj = view.RequireNode("TimeOut_Obj");
    CheckWrong_Obj = view.RequireNode("CheckWrong_Obj");
    ImageList = SpritesBelow(view.RequireNode("ImageList"));
    JigsawList = SpritesBelow(view.RequireNode("JigsawList"));
    // An empty list fails the binding here, because Pick would return null and ShowSprite would
    // then silently keep the old picture.
    if (ImageList.empty() || JigsawList.empty()) {
        throw engine::ui::TemplateError(
            "view WeChatVerificationPanel: the picture or piece "
            "list holds no sprite");
    }
}

WeChatVerificationPanel::WeChatVerificationPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::WeChatVerificationPanel), std::move(param)) {
    RegisterWithdrawKinds();
}

WeChatVerificationPanel::~WeChatVerificationPanel() {
    StopTasks();
}

WeChatVerificationPanelCtrl* WeChatVerificationPanel::Ctrl() const {
    return dynamic_cast<WeChatVerificationPanelCtrl*>(mCtrlBase.Get());
}

// Tasks are found by an equal action, so each is bound here to the same method and object as when
// it was added. The timer is tested for null, as this also runs from the destructor.
void WeChatVerificationPanel::StopTasks() {
    if (TimeMgr* timer = TimeMgr::Instance()) {
        timer->RemoveTask(engine::Action::Bind<&WeChatVerificationPanel::CountDown>(this));
        timer->RemoveTask(engine::Action::Bind<&WeChatVerificationPanel::Restart>(this));
    }
}

void WeChatVerificationPanel::Place(engine::Node* node, float x, float y) {
    engine::ui::RectTransform::Ensure(node).SetAnchoredPosition({x, y});
}

void WeChatVerificationPanel::OnOpen(UIOpenParam param) {
    const bool wasOpen = m_shown;
    auto check = ParamAs<WeChatVerificationPanelParam>(param);
    UIBasePanel::OnOpen(std::move(param));
    WeChatVerificationPanelCtrl* ctrl = Ctrl();
    if (!ctrl || wasOpen) {
        return;
    }
    m_shown = true;
    // Set before InitValue, which scales by it: a 750-wide picture leaves 600 of travel.
    m_TotalWidth = engine::ui::RectTransform::Ensure(ctrl->BgRect).rect().width - PieceTravelMargin;
    ctrl->Slider->RemoveAllOnValueChanged();
    ctrl->Slider->AddOnValueChanged(
        engine::Delegate<void(float)>::Bind<&WeChatVerificationPanel::OnSliderMoved>(this));
    ctrl->Slider->onValueChangeEnd =
        engine::Delegate<void(float)>::Bind<&WeChatVerificationPanel::OnHandlePointerUp>(this);
    InitValue(check ? check->Prog : 0.0f);
}

void WeChatVerificationPanel::InitValue(float prog) {
    WeChatVerificationPanelCtrl* ctrl = Ctrl();
    ToolsUi::SetShown(ctrl->TimeOut_Obj, false);
    const auto background = Pick(ctrl->ImageList);
    ShowSprite(ctrl->Bg1, background, false);
    ShowSprite(ctrl->Bg2, background, false);
    const auto piece = Pick(ctrl->JigsawList);
    ShowSprite(ctrl->WhiteMask_Img, piece, true);
    ShowSprite(ctrl->ColorMask_Img, piece, true);
    ctrl->Slider->SetValue(0.0f, false);
    ToolsUi::SetShown(ctrl->TipText, true);
    const float pieceHeight = ctrl->ColorMask_Img->naturalSize().y;
    const float trackHeight = engine::ui::RectTransform::Ensure(ctrl->BgRect).rect().height;
    // Bounds the offset by half the spare height: a 150-high piece on a 400-high track gets a
    // value between -125 and 125. Hole and piece share it, so only the horizontal position is left
    // to solve.
    m_y_H = Between((pieceHeight - trackHeight) / 2.0f, (trackHeight - pieceHeight) / 2.0f);
    Place(ctrl->WhiteMask, m_TotalWidth * prog, m_y_H);
    // With 600 of travel and prog 0.4 the hole sits at 240 and this picture at 360, with the
    // height offset reversed to cancel the piece's own.
    Place(ctrl->ColorBg, m_TotalWidth - m_TotalWidth * prog, -m_y_H);
    Place(ctrl->ColorMask, 0.0f, m_y_H);
    m_WrongNum = 0;
    m_FinalValue = prog;
    m_NoActionTimer = IdleSeconds;
    TimeMgr* timer = TimeMgr::Instance();
    const engine::Action tick = engine::Action::Bind<&WeChatVerificationPanel::CountDown>(this);
    // Removed first, so calling InitValue again restarts one countdown instead of running two.
    timer->RemoveTask(tick);
    timer->AddTask(1.0f, true, tick);
    CAnalytics::Instance().OnSwipeVerificationShow();
}

void WeChatVerificationPanel::OnSliderMoved(float value) {
    if (WeChatVerificationPanelCtrl* ctrl = Ctrl(); ctrl && m_shown) {
        Place(ctrl->ColorMask, value * m_TotalWidth, m_y_H);
        // The hint gives way once the piece moves.
        ToolsUi::SetShown(ctrl->TipText, value <= 0.0f);
    }
}

void WeChatVerificationPanel::OnHandlePointerUp(float value) {
    (void)value;  // the check reads the slider itself
    if (!m_shown) {
        return;
    }
    CheckMoveValue();
    // A release counts as activity and restarts the 30 seconds; movement alone does not.
    m_NoActionTimer = IdleSeconds;
}

// The thirtieth tick without a release shows the time-out, and the task then removes itself until
// InitValue adds it again.
void WeChatVerificationPanel::CountDown() {
    m_NoActionTimer -= 1;
    if (m_NoActionTimer > 0) {
        return;
    }
    ToolsUi::SetShown(Ctrl()->TimeOut_Obj, true);
    m_NoActionTimer = IdleSeconds;
    TimeMgr::Instance()->RemoveTask(
        engine::Action::Bind<&WeChatVerificationPanel::CountDown>(this));
}

void WeChatVerificationPanel::CheckMoveValue() {
    WeChatVerificationPanelCtrl* ctrl = Ctrl();
    const float value = ctrl->Slider->value();
    // Compared in double so a release exactly one hundredth away is not lost to float noise.
    const double distance = std::fabs(static_cast<double>(value) - m_FinalValue);
    // With the hole at 0.50, releases from 0.49 to 0.51 pass and 0.52 is a miss. A pass closes the
    // panel without waiting for the server's answer.
    if (distance <= Tolerance + 1e-6) {
        if (auto& send = WithdrawServerCalls::Current().CheckCaptchaValue) {
            send(Format("{0}", value));
        }
        Close();
        return;
    }
    ++m_WrongNum;
    ToolsUi::SetShown(ctrl->CheckWrong_Obj, true);
    TimeMgr* timer = TimeMgr::Instance();
    const engine::Action restart = engine::Action::Bind<&WeChatVerificationPanel::Restart>(this);
    // A second miss within the 1.5 seconds still counts, but replaces the pending restart rather
    // than adding another.
    timer->RemoveTask(restart);
    timer->AddTask(RestartDelay, false, restart);
}

void WeChatVerificationPanel::Restart() {
    WeChatVerificationPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !m_shown) {
        return;
    }
    ToolsUi::SetShown(ctrl->CheckWrong_Obj, false);
    // The miss count outlives the restart, as only InitValue clears it, so the third miss closes
    // the check once its wrong mark has been shown.
    if (m_WrongNum >= MaxWrong) {
        Close();
        return;
    }
    Place(ctrl->ColorMask, 0.0f, m_y_H);
    ctrl->Slider->SetValue(0.0f, false);
    ToolsUi::SetShown(ctrl->TipText, true);
}

void WeChatVerificationPanel::Close(engine::Action callBack) {
    WeChatVerificationPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !m_shown) {
        return;
    }
    m_shown = false;
    // Without this a pending Restart or CountDown would still fire on a closed panel.
    StopTasks();
    ctrl->Slider->RemoveAllOnValueChanged();
    ctrl->Slider->onValueChangeEnd = {};
    UIBasePanel::Close(std::move(callBack));
}

// Puts the marks, hint and slider back but leaves the miss count and countdown to InitValue.
void WeChatVerificationPanel::ResetPanel() {
    WeChatVerificationPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    ToolsUi::SetShown(ctrl->TimeOut_Obj, false);
    ToolsUi::SetShown(ctrl->CheckWrong_Obj, false);
    ToolsUi::SetShown(ctrl->TipText, true);
    ctrl->Slider->SetValue(0.0f, false);
}
