#pragma once
// Makes the game screen's controllers and widgets known to view templates (once per process).

#include "engine/core/Node.h"
#include "engine/ui/ViewTemplate.h"

void RegisterMainScreenKinds();

// A view-template kind that only adds the component T to its node.
template <typename T>
void RegisterComponentKind(const char* kind) {
    engine::ui::ViewBuilder::RegisterKind(
        kind, [](engine::Node* node, const nlohmann::json&) { node->AddComponent<T>(); });
}
