/*
 * Keeps a process-wide table from kind name to factory, so a template can choose its controller by
 * string, and hides the view once its event handles are released.
 */
#include "game/ui/UIBasePanelCtrl.h"

#include <map>

#include "engine/core/Node.h"

namespace {
// Built on first use, so a RegisterKind from another file's static initialiser finds a ready map.
std::map<std::string, UIBasePanelCtrl::Factory>& Kinds() {
    static std::map<std::string, UIBasePanelCtrl::Factory> kinds;
    return kinds;
}
}  // namespace

void UIBasePanelCtrl::Awake() {
    ctrlCanvas = GetComponent<engine::ui::Canvas>();
}

void UIBasePanelCtrl::Disabled() {
    UIFEventAutoRelease::Disabled();
    if (node()) {
        node()->SetActive(false);
    }
}

void UIBasePanelCtrl::RegisterKind(const std::string& name, Factory factory) {
    // Registering a name again replaces its factory.
    Kinds()[name] = std::move(factory);
}

UIBasePanelCtrl* UIBasePanelCtrl::Create(const std::string& kind, engine::Node* node) {
    if (kind.empty()) {
        return node->AddComponent<UIBasePanelCtrl>();
    }
    auto it = Kinds().find(kind);
    if (it == Kinds().end()) {
        throw engine::ui::TemplateError("unknown controller \"" + kind + "\"");
    }
    return it->second(node);
}

bool UIBasePanelCtrl::HasKind(const std::string& kind) {
    return kind.empty() || Kinds().count(kind) != 0;
}
