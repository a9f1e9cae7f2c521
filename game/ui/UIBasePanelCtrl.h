#pragma once
// The controller on a panel's view root: it owns the panel's event release handles, knows
// whether the view wants the shared mask or never closes (both from the template), and holds
// the view's widgets, bound by node name when the view is built.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ViewTemplate.h"
#include "game/framework/events/UIFEventAutoRelease.h"

class UIBasePanelCtrl : public engine::Component, public UIFEventAutoRelease {
public:
    engine::ui::Canvas* ctrlCanvas = nullptr;
    engine::Vector2 m_ReferenceResolution{1440.0f, 2560.0f};
    bool m_Mask = false;
    bool m_AlwaysShow = false;

    // Binds the controller's widget fields; a missing node throws a TemplateError naming
    // the panel and the node.
    virtual void Bind(const engine::ui::ViewBinder& view) { (void)view; }
    // Releases the panel's event handles and hides the view.
    void Disabled() override;

    // Controllers are made by their kind name from the template's "controller".
    using Factory = std::function<UIBasePanelCtrl*(engine::Node*)>;
    static void RegisterKind(const std::string& name, Factory factory);
    template <typename T>
    static void RegisterKind(const std::string& name) {
        RegisterKind(
            name, [](engine::Node* node) -> UIBasePanelCtrl* { return node->AddComponent<T>(); });
    }
    // A controller of that kind on the node; a plain one for an empty name. Throws a
    // TemplateError for an unknown kind.
    static UIBasePanelCtrl* Create(const std::string& kind, engine::Node* node);
    static bool HasKind(const std::string& kind);

protected:
    void Awake() override;
};
