#pragma once
// The engine's own widget kinds in view templates (Image, Text, Button, ...): which names they
// have and how their properties are read.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace engine::ui {

bool IsEngineKind(const std::string& kind);
void AddEngineWidget(Node* node, const std::string& kind, const nlohmann::json& props,
                     const std::shared_ptr<const nlohmann::json>& document,
                     const std::string& where);

}  // namespace engine::ui
