/*
 * Runs a panel's life from template request to view, open and close. Once the template arrives the
 * view is built, OnInit prepares it, and OnOpen serves the constructor's request followed by the
 * queued ones. The manager's stack, drawing order and shared mask are updated along the way, and
 * the view's layer decides whether the panel counts as open. Opening animations play as they are
 * added, closing ones wait for Close.
 */
#include "game/ui/UIBasePanel.h"

#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/utils/Tools.h"
#include "game/ui/AdaptUICamera.h"
#include "game/ui/PanelViewLoader.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIManager.h"

using engine::Node;

// Load completes in a later frame, so the derived constructor has finished before OnInit and
// OnOpen are called as virtuals.
UIBasePanel::UIBasePanel(std::string UIName, UIOpenParam param)
    : mUiname(std::move(UIName)), mOpenParam(std::move(param)) {
    PanelViewLoader::Current().Load(
        mUiname, PanelViewLoader::Done::Bind<&UIBasePanel::OnPanelLoadComplete>(this));
}

UIBasePanel::~UIBasePanel() {
    if (m_OpenSequence) {
        m_OpenSequence->Kill();
    }
    // Close's completion handler captures this, so its sequence must not outlive the panel.
    if (m_CloseSequence) {
        m_CloseSequence->Kill();
    }
}

Node* UIBasePanel::BuildView(const engine::ui::ViewTemplate& view, Node* parent) {
    Node* root = engine::ui::ViewBuilder::Build(view, parent);
    try {
        if (!root->GetComponent<engine::ui::Canvas>()) {
            root->AddComponent<engine::ui::Canvas>();
        }
        if (!root->GetComponent<engine::ui::CanvasScaler>()) {
            root->AddComponent<engine::ui::CanvasScaler>();
        }
        UIBasePanelCtrl* ctrl = root->GetComponent<UIBasePanelCtrl>();
        if (!ctrl) {
            ctrl = UIBasePanelCtrl::Create(view.controller, root);
        }
        ctrl->m_Mask = view.mask;
        ctrl->m_AlwaysShow = view.alwaysShow;
        ctrl->Bind(engine::ui::ViewBinder(root, view.name));
    } catch (...) {
        Node::Destroy(root);
        throw;
    }
    return root;
}

void UIBasePanel::OnPanelLoadComplete(std::shared_ptr<const engine::ui::ViewTemplate> view) {
    // Cleared first, so a RequestOpen made from OnInit or OnOpen below is not queued again.
    m_loading = false;
    m_UIMgr = UIManager::Instance();
    if (!view || !m_UIMgr) {
        m_loadFailed = true;
        m_queuedOpens.clear();
        return;
    }
    Node* root = nullptr;
    try {
        root = BuildView(*view, m_UIMgr->m_2DUIRoot.Get());
    } catch (const std::exception& e) {
        Tools::Debug(GlobalEnum::DebugColor::Red, std::string("界面加载失败:") + e.what());
        m_loadFailed = true;
        m_queuedOpens.clear();
        return;
    }
    root->SetName(mUiname);
    mPanelRoot = root;
    mCtrlBase = root->GetComponent<UIBasePanelCtrl>();
    OnInit();
    OnOpen(mOpenParam);
    // Opens asked for while the template was loading, in order.
    std::vector<UIOpenParam> queued;
    // Swapping empties the member before the queued opens run, so the loop walks a list that
    // nested calls cannot change.
    queued.swap(m_queuedOpens);
    for (UIOpenParam& p : queued) {
        OnOpen(std::move(p));
    }
}

void UIBasePanel::RequestOpen(UIOpenParam param) {
    if (m_loading) {
        m_queuedOpens.push_back(std::move(param));
        return;
    }
    if (!viewLoaded()) {
        return;
    }
    OnOpen(std::move(param));
}

// Runs before the first OnOpen of a built view; m_UIMgr must already be set, since the canvas
// takes its camera from it.
void UIBasePanel::OnInit() {
    Node* root = mPanelRoot.Get();
    root->SetActive(true);
    if (auto* canvas = root->GetComponent<engine::ui::Canvas>()) {
        canvas->renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = m_UIMgr->m_UICamera;
        canvas->planeDistance = 10.0f;
        canvas->pixelPerfect = true;
        canvas->overrideSorting = true;
        canvas->sortingLayer = static_cast<int>(GlobalEnum::EntityLayer::UI);
    }
    if (!root->GetComponent<AdaptUICamera>()) {
        root->AddComponent<AdaptUICamera>();
    }
}

void UIBasePanel::OnOpen(UIOpenParam) {
    Node* root = mPanelRoot.Get();
    if (!root || !m_UIMgr) {
        return;
    }
    if (auto* canvas = root->GetComponent<engine::ui::Canvas>()) {
        // Read before PushPanel, so the order comes from the panel beneath: above a top panel at
        // 20 this one gets 20 + Step. Asking again for the panel already on top raises its own
        // order by Step.
        canvas->sortingOrder = m_UIMgr->GetPlayerIndex();
    }
    // An open panel only gets the new order; the stack, mask, reset and tween steps are skipped.
    if (m_UIMgr->IsOpen(this)) {
        return;
    }
    m_UIMgr->PushPanel(this);
    root->SetActive(true);
    root->SetLayer(UIManager::LayerUI2D());
    ToolsUi::SetParent(root, m_UIMgr->m_2DUIRoot.Get());
    if (Mask()) {
        m_UIMgr->SetMask(root);
    }
    ResetPanel();
    // This replaces the opening sequence, so an override must call this base version before
    // AppendOpenTween, or its tweens are killed.
    InitOpenTween();
}

void UIBasePanel::OnDestroy() {
    if (m_CloseSequence) {
        m_CloseSequence->Kill();
        m_CloseSequence.reset();
    }
}

void UIBasePanel::InitOpenTween() {
    if (m_OpenSequence) {
        m_OpenSequence->Kill();
    }
    m_OpenSequence = engine::tween::TweenManager::Current().NewSequence();
    m_OpenSequence->Pause();
    m_CustomOpenSequence = false;
}

void UIBasePanel::InitCloseTween() {
    if (m_CloseSequence) {
        m_CloseSequence->Kill();
    }
    m_CloseSequence = engine::tween::TweenManager::Current().NewSequence();
    m_CloseSequence->Pause();
    m_CustomCloseSequence = false;
}

std::shared_ptr<engine::tween::Sequence> UIBasePanel::AppendOpenTween(
    const engine::tween::TweenPtr& t) {
    if (!m_OpenSequence) {
        InitOpenTween();
    }
    m_OpenSequence->Append(t);
    m_CustomOpenSequence = true;
    // An opening animation plays as soon as the panel adds it.
    m_OpenSequence->Play();
    return m_OpenSequence;
}

std::shared_ptr<engine::tween::Sequence> UIBasePanel::JoinOpenTween(
    const engine::tween::TweenPtr& t) {
    if (!m_OpenSequence) {
        InitOpenTween();
    }
    m_OpenSequence->Join(t);
    m_CustomOpenSequence = true;
    m_OpenSequence->Play();
    return m_OpenSequence;
}

std::shared_ptr<engine::tween::Sequence> UIBasePanel::AppendCloseTween(
    const engine::tween::TweenPtr& t) {
    if (!m_CloseSequence) {
        InitCloseTween();
    }
    // Unlike an opening tween, this does not start the sequence; Close plays it once the
    // completion handler is attached.
    m_CloseSequence->Append(t);
    m_CustomCloseSequence = true;
    return m_CloseSequence;
}

bool UIBasePanel::Mask() const {
    const UIBasePanelCtrl* ctrl = mCtrlBase.Get();
    return ctrl && ctrl->m_Mask;
}

int UIBasePanel::SortingOrder() const {
    const Node* root = mPanelRoot.Get();
    const auto* canvas = root ? root->GetComponent<engine::ui::Canvas>() : nullptr;
    return canvas ? canvas->sortingOrder : 0;
}

// Close has already popped the panel, so if it was on top, the top is now the panel beneath. An
// override adds its closing tweens after calling this version, because InitCloseTween discards
// earlier ones and clears the custom flag.
void UIBasePanel::OnPreClose() {
    InitCloseTween();
    UIBasePanel* top = m_UIMgr ? m_UIMgr->GetTopPanel() : nullptr;
    if (top && top->mCtrlBase.Get() && top->mCtrlBase->m_AlwaysShow && top->mCtrlBase->m_Mask) {
        m_UIMgr->SetMask(top->gameObject());
    }
}

void UIBasePanel::Close(engine::Action callBack) {
    UIBasePanelCtrl* ctrl = mCtrlBase.Get();
    // An always-shown panel ignores the request, and callBack is not called.
    if (!ctrl || !m_UIMgr || ctrl->m_AlwaysShow) {
        return;
    }
    m_UIMgr->PopPanel(this);
    OnPreClose();
    Node* root = mPanelRoot.Get();
    // The view changes root at once but keeps its layer until DisableLayer, so IsOpen stays true
    // while a closing animation plays.
    root->SetParent(m_UIMgr->m_DisUIRoot.Get(), false);
    if (m_CustomCloseSequence && m_CloseSequence) {
        // With an animation, callBack runs before the view is hidden; on the direct path below it
        // runs after.
        m_CloseSequence->OnComplete(engine::Action::Keyed(this, [this, callBack] {
            if (callBack) {
                callBack();
            }
            DisableLayer();
            ResetPanel();
        }));
        m_CloseSequence->Play();
        return;
    }
    DisableLayer();
    ResetPanel();
    if (callBack) {
        callBack();
    }
}

void UIBasePanel::DisableLayer() {
    Node* root = mPanelRoot.Get();
    if (!root || !m_UIMgr) {
        return;
    }
    root->SetLayer(UIManager::LayerDisUI());
    ToolsUi::SetParent(root, m_UIMgr->m_DisUIRoot.Get());
    if (UIBasePanelCtrl* ctrl = mCtrlBase.Get()) {
        ctrl->Disabled();
    }
}
