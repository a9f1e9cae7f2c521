/*
 * Keeps the open panels in order and creates the scene nodes they share: a root for open views, a
 * root for closed ones and, unless already supplied, the UI camera and one mask image. A panel
 * asks GetPlayerIndex for its drawing order, pushes itself, and may then claim the mask; closing
 * pops it. Awake must run before a template arrives, because views are built under the root it
 * creates.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/utils/Tools.h"
#include "game/ui/UIWidgets.h"

using engine::Node;

UIManager::UIManager() {
    RegisterUiKinds();
}

UIManager::~UIManager() {
    // Panels go first: their sequences and handles refer to the views.
    m_BasePanels.clear();
    m_PanelDics.clear();
}

int UIManager::LayerUI2D() {
    return static_cast<int>(GlobalEnum::Layer::UI2D);
}
int UIManager::LayerDisUI() {
    return static_cast<int>(GlobalEnum::Layer::DisUI);
}

void UIManager::Awake() {
    Node* self = node();
    m_2DUIRoot = Node::Create("UIRoot", self);
    m_DisUIRoot = Node::Create("DisUIRoot", self);
    if (!m_UICamera.Get()) {
        // The scene did not supply one: a camera that sees only open views.
        Node* cameraNode = Node::Create("UICamera", self);
        auto* camera = cameraNode->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->clearFlags = engine::CameraClearFlags::Depth;
        camera->depth = 100.0f;
        // The culling mask holds one bit per layer: layer 5, say, would give 1 << 5 = 32.
        camera->cullingMask = 1u << LayerUI2D();
        m_UICamera = camera;
    }
    if (!m_Mask.Get()) {
        Node* maskNode = Node::Create("Mask", m_DisUIRoot.Get());
        auto* mask = maskNode->AddComponent<engine::ui::Image>();
        mask->color = engine::Color{0.16f, 0.09f, 0.04f, 0.62f};
        engine::ui::RectTransform::Ensure(maskNode).Stretch();
        m_Mask = mask;
    }
}

// Goes by the root's layer, not by the stack: UIBasePanel sets it on opening and DisableLayer
// changes it on closing.
bool UIManager::IsOpen(const UIBasePanel* panel) const {
    const Node* root = panel ? panel->gameObject() : nullptr;
    return root && root->layer() == LayerUI2D();
}

void UIManager::PushPanel(UIBasePanel* panel) {
    // Only a repeat of the top panel is filtered out.
    if (!m_BasePanels.empty() && m_BasePanels.back() == panel) {
        return;
    }
    m_BasePanels.push_back(panel);
}

void UIManager::PopPanel(UIBasePanel* panel) {
    if (!m_BasePanels.empty() && m_BasePanels.back() == panel) {
        m_BasePanels.pop_back();
    }
}

UIBasePanel* UIManager::GetTopPanel() const {
    return m_BasePanels.empty() ? nullptr : m_BasePanels.back();
}

// Panels opened one after another from an empty stack get 0, Step and 2 * Step.
int UIManager::GetPlayerIndex() const {
    const UIBasePanel* top = GetTopPanel();
    return top ? top->SortingOrder() + Step : 0;
}

void UIManager::SetMask(Node* parent) {
    engine::ui::Image* mask = m_Mask.Get();
    if (!mask || !parent) {
        return;
    }
    Node* maskNode = mask->node();
    maskNode->SetParent(parent, false);
    // As first sibling the mask comes before the panel's own content, so it lies behind it.
    maskNode->SetAsFirstSibling();
    maskNode->SetActive(true);
    auto& rt = engine::ui::RectTransform::Ensure(maskNode);
    // Anchors at the parent's corners with a zero size delta make the mask exactly as large as the
    // parent.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
    maskNode->SetLocalPosition({0, 0, 0});
    maskNode->SetLocalRotation(engine::Quaternion::Identity());
    maskNode->SetLocalScale({1, 1, 1});
}

void UIManager::LogOpen(bool open) {
    Tools::Debug(GlobalEnum::DebugColor::Normal, open ? "True" : "False");
}
