#pragma once
// Scenes from JSON: a tree of nodes with names, transforms, flags and component kinds. Kinds
// map to factories in the World's ComponentRegistry. The text is checked when the scene is
// registered; kinds are looked up when it loads, since factories may be registered later.
//
//   { "nodes": [ { "name": "Board", "active": true, "layer": 0, "persistent": false,
//                  "position": [0, 0, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1],
//                  "components": [ { "kind": "Spinner", "speed": 2 } ],
//                  "children": [ ... ] } ] }
//
// "rotation" is Euler degrees (3 numbers) or a quaternion x, y, z, w (4 numbers). Every key
// but "name" is optional.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Scene.h"

namespace engine {

class Node;

class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ComponentRegistry {
public:
    // Adds the component to the node and applies the properties of its JSON entry.
    using Factory = std::function<void(Node&, const nlohmann::json&)>;

    static ComponentRegistry& Current();

    void Register(const std::string& kind, Factory factory);
    // A kind whose component takes no properties.
    template <typename T>
    void Register(const std::string& kind);
    bool Has(const std::string& kind) const { return m_factories.count(kind) != 0; }
    // SceneFileError for an unknown kind.
    void Create(const std::string& kind, Node& node, const nlohmann::json& entry) const;

private:
    std::map<std::string, Factory> m_factories;
};

// A builder for the scene described by the text; SceneFileError when the text is not a valid
// scene (the message names the source and the node path).
SceneManager::Builder SceneBuilderFromJson(std::string_view text, const std::string& source);
// Registers the scene under name from text, or from a file read now.
void RegisterSceneText(SceneManager& scenes, const std::string& name, std::string_view text);
void RegisterSceneFile(SceneManager& scenes, const std::string& name, const std::string& path);

}  // namespace engine

#include "engine/core/Node.h"

template <typename T>
void engine::ComponentRegistry::Register(const std::string& kind) {
    Register(kind, [](Node& node, const nlohmann::json&) { node.AddComponent<T>(); });
}
