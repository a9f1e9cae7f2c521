#pragma once
// The "ParticleSystem" widget kind of view templates: a particle system and the graphic that
// draws it in its canvas, set from the widget's properties (listed in assets/ui/SCHEMA.md).

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace engine::ui {

// Throws TemplateError naming `where` for a bad value.
void AddParticleWidget(Node* node, const nlohmann::json& props, const std::string& where);

}  // namespace engine::ui
