/*
 * Runs the guide panel from opening to closing. The first opening sets up the page positions, the
 * spinner and the clip downloads; every fresh opening then returns to page 0. The next button
 * advances curIndex, from which the caption, the page marks and the scroll target are taken, while
 * the players report back separately to reveal their images and finally stop the spinner. The
 * timer and the scroll tween hold delegates bound to the panel, so both are stopped before it is
 * destroyed.
 */
#include "game/screens/guide/GuidePanel.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/guide/GuideClips.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIConst.h"
#include "game/ui/UIManager.h"

namespace {

template <auto Method>
PointerHandler Tap(GuidePanel* panel) {
    return PointerHandler::Bind<Method>(panel);
}

}  // namespace

void GuidePanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    GuideScrollRect = view.Require<engine::ui::ScrollRect>("GuideScrollRect");
    TipsText = view.Require<engine::ui::Text>("TipsText");
    ContinueBtn = view.Require<engine::ui::Button>("ContinueBtn");
    CompleteBtn = view.Require<engine::ui::Button>("CompleteBtn");
    CloseBtn = view.Require<engine::ui::Button>("CloseBtn");
    LoadingTrans = view.RequireNode("LoadingTrans");
    // Template names count from 1 while the arrays count from 0: i = 0 binds "VideoClip1" and
    // "render1".
    for (int i = 0; i < ClipCount; ++i) {
        const std::string n = std::to_string(i + 1);
        VideoClips[i] = view.Require<engine::video::VideoPlayer>("VideoClip" + n);
        renders[i] = view.Require<engine::ui::RawImage>("render" + n);
    }
    // Cleared first so that binding again does not list the marks twice. Children without an image
    // are skipped, so a dot's index is its place among the images.
    dots.clear();
    if (engine::Node* marks = LoadingTrans->parent()->FindDeep("Dots")) {
        for (std::size_t i = 0; i < marks->childCount(); ++i) {
            if (auto* dot = marks->GetChild(i)->GetComponent<engine::ui::Image>()) {
                dots.push_back(dot);
            }
        }
    }
}

// Registering here means that constructing the panel is enough to make its kinds known; later
// panels find the work already done.
GuidePanel::GuidePanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::GuidePanel), std::move(param)) {
    RegisterGuideKinds();
}

GuidePanel::~GuidePanel() {
    StopSpinner();
    if (m_scroll) {
        m_scroll->Kill();
    }
}

// Gives null when there is no controller or it is of another type. SetUp and ShowPage use the
// result unchecked because OnOpen calls them only after its own check.
GuidePanelCtrl* GuidePanel::Ctrl() const {
    return dynamic_cast<GuidePanelCtrl*>(mCtrlBase.Get());
}

void GuidePanel::OnOpen(UIOpenParam param) {
    const bool wasShown = m_shown;
    UIBasePanel::OnOpen(param);
    GuidePanelCtrl* ctrl = Ctrl();
    // Opening a guide that is already shown keeps its page, its parameter and its click handlers.
    // Without a controller m_shown stays false, so Close does nothing either.
    if (wasShown || !ctrl) {
        return;
    }
    m_shown = true;
    // A parameter of another type, or none, leaves m_Param null, and Close then has no action to
    // run.
    m_Param = std::dynamic_pointer_cast<GuidePanelParam>(param);
    AttachClicks(true);
    EventManager::OnAddEndPos().BroadCastEvent(GlobalEnum::AppEndPos::Newuser);
    if (!isInit) {
        SetUp();
    }
    ShowPage();
}

void GuidePanel::SetUp() {
    GuidePanelCtrl* ctrl = Ctrl();
    ToolsUi::SetShown(ctrl->LoadingTrans, true);
    TimeMgr::Instance()->AddTask(SpinnerStepSeconds, true,
                                 engine::Action::Bind<&GuidePanel::TurnSpinner>(this), true);
    engine::ui::RectTransform* content = ctrl->GuideScrollRect->content.Get();
    const int pages = content ? static_cast<int>(content->node()->childCount()) : 0;
    // At least one entry is kept, so that Page.size() - 1 cannot wrap round when the content is
    // missing or empty.
    Page.assign(static_cast<std::size_t>(std::max(pages, 1)), 0.0f);
    for (int i = 0; i < pages; ++i) {
        // Normalized scroll positions run from 0 to 1: four pages give 0, 1/3, 2/3 and 1. A single
        // page gets 0, which avoids dividing by zero.
        Page[i] = pages > 1 ? static_cast<float>(i) / static_cast<float>(pages - 1) : 0.0f;
    }
    for (int i = 0; i < GuidePanelCtrl::ClipCount; ++i) {
        engine::video::VideoPlayer* player = ctrl->VideoClips[i];
        // The image stays hidden until OnClipPrepare shows it, so no empty frame is seen while the
        // clip loads.
        ToolsUi::SetShown(ctrl->renders[i]->node(), false);
        player->isLooping = true;
        player->targetImage = ctrl->renders[i];
        // Set before the download starts, so the handler is in place whenever the clip becomes
        // ready.
        player->prepareCompleted =
            engine::video::VideoPlayer::Handler::Bind<&GuidePanel::OnClipPrepare>(this);
        GuideClips::Fetch(player, GuideClips::Address(i + 1));
    }
    // Later openings skip the set-up and so reuse the players, their clips and the count in index.
    isInit = true;
}

void GuidePanel::ShowPage() {
    GuidePanelCtrl* ctrl = Ctrl();
    curIndex = 0;
    ToolsUi::SetShown(ctrl->CloseBtn->node(), PlayerDataMgr::Instance().hasFristShowAdFree());
    ToolsUi::SetShown(ctrl->ContinueBtn->node(), true);
    ToolsUi::SetShown(ctrl->CompleteBtn->node(), false);
    const int page = std::min(curIndex, LastPage);
    ShowCaption();
    // A scroll still running from the previous showing would pull the view away from page 0.
    if (m_scroll) {
        m_scroll->Kill();
        m_scroll.reset();
    }
    SetScrollX(Page[std::min<std::size_t>(page, Page.size() - 1)]);
}

void GuidePanel::OnClipPrepare(engine::video::VideoPlayer* player) {
    GuidePanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    for (int i = 0; i < GuidePanelCtrl::ClipCount; ++i) {
        if (ctrl->VideoClips[i] == player) {
            ToolsUi::SetShown(ctrl->renders[i]->node(), true);
        }
    }
    // The count is never reset, since the clips are fetched only once; the fourth callback brings
    // it to ClipCount and ends the loading display.
    ++index;
    if (index >= GuidePanelCtrl::ClipCount) {
        StopSpinner();
        ToolsUi::SetShown(ctrl->LoadingTrans, false);
    }
}

void GuidePanel::OnContinueBtn(PointerEventData&) {
    GuidePanelCtrl* ctrl = Ctrl();
    ++curIndex;
    const int page = std::min(curIndex, LastPage);
    // Only one tween may drive the scroll position. A quick second press drops the first scroll
    // and starts from wherever the view stands now.
    if (m_scroll) {
        m_scroll->Kill();
    }
    m_scroll = engine::tween::TweenManager::Current().To<float>(
        engine::Delegate<float()>::Bind<&GuidePanel::ScrollX>(this),
        engine::Delegate<void(float)>::Bind<&GuidePanel::SetScrollX>(this),
        Page[std::min<std::size_t>(page, Page.size() - 1)], ScrollSeconds);
    // OutBack runs a little past the target page and then settles back on it.
    m_scroll->SetEase(engine::tween::Ease::OutBack);
    ShowCaption();
    // From page 0 the third press makes curIndex 3, which is LastPage; the next button then gives
    // way to the complete button, so the page cannot advance further.
    if (curIndex == LastPage) {
        ToolsUi::SetShown(ctrl->ContinueBtn->node(), false);
        ToolsUi::SetShown(ctrl->CompleteBtn->node(), true);
    }
}

void GuidePanel::ShowCaption() {
    GuidePanelCtrl* ctrl = Ctrl();
    const int page = std::min(curIndex, LastPage);
    ctrl->TipsText->SetText(tipsStrs[page]);
    for (std::size_t i = 0; i < ctrl->dots.size(); ++i) {
        ctrl->dots[i]->color = static_cast<int>(i) == page ? DotOn : DotOff;
    }
}

// Serves both the complete and the close button, so finishing the guide and leaving it early take
// the same path.
void GuidePanel::OnCloseBtn(PointerEventData&) {
    Close();
}

void GuidePanel::Close(engine::Action callBack) {
    // Lets the close action run once per showing: m_shown is cleared before anything else, so a
    // nested or repeated call returns here.
    if (!m_shown) {
        return;
    }
    m_shown = false;
    UIBasePanel::Close(std::move(callBack));
    if (m_Param && m_Param->CloseAction) {
        // The local copy keeps the action alive while it runs, even if it causes m_Param to be
        // replaced.
        engine::Action close = m_Param->CloseAction;
        close();
    }
    AttachClicks(false);
}

void GuidePanel::AttachClicks(bool attach) {
    GuidePanelCtrl* ctrl = Ctrl();
    UIEvent::BindClicks({{ctrl->ContinueBtn->node(), Tap<&GuidePanel::OnContinueBtn>(this)},
                         {ctrl->CompleteBtn->node(), Tap<&GuidePanel::OnCloseBtn>(this)},
                         {ctrl->CloseBtn->node(), Tap<&GuidePanel::OnCloseBtn>(this)}},
                        attach);
}

void GuidePanel::TurnSpinner() {
    if (GuidePanelCtrl* ctrl = Ctrl()) {
        // At one degree per 0.01 second step, a full turn takes 360 steps, nominally 3.6 seconds.
        // The angle is accumulated and not wrapped.
        m_spinnerAngle += SpinnerStepDegrees;
        ctrl->LoadingTrans->SetLocalEulerAngles({0.0f, 0.0f, m_spinnerAngle});
    }
}

void GuidePanel::StopSpinner() {
    if (TimeMgr* timer = TimeMgr::Instance()) {
        // The task is found by an equal delegate, so the method and object bound here must match
        // those given to AddTask in SetUp.
        timer->RemoveTask(engine::Action::Bind<&GuidePanel::TurnSpinner>(this));
    }
    m_spinnerAngle = 0.0f;
    if (GuidePanelCtrl* ctrl = Ctrl()) {
        ctrl->LoadingTrans->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
}

bool GuidePanel::spinnerTurning() const {
    TimeMgr* timer = TimeMgr::Instance();
    // The cast only serves to build the same delegate that SetUp registered; the lookup does not
    // call it.
    return timer && timer->ContainsTask(engine::Action::Bind<&GuidePanel::TurnSpinner>(
                        const_cast<GuidePanel*>(this)));
}

float GuidePanel::ScrollX() const {
    GuidePanelCtrl* ctrl = Ctrl();
    return ctrl ? ctrl->GuideScrollRect->normalizedPosition().x : 0.0f;
}

void GuidePanel::SetScrollX(float x) {
    if (GuidePanelCtrl* ctrl = Ctrl()) {
        engine::ui::ScrollRect* scroll = ctrl->GuideScrollRect;
        // Ends any movement left from a drag, which would otherwise go on shifting the position
        // set here. The vertical position is kept.
        scroll->StopMovement();
        scroll->SetNormalizedPosition({x, scroll->normalizedPosition().y});
    }
}

void OpenGuidePanel(engine::Action closeAction) {
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        return;
    }
    ui->OpenPanel<GuidePanel>(std::make_shared<GuidePanelParam>(std::move(closeAction)));
}
