/*
 * Turns scene JSON into a builder that SceneManager can run on each load. The work has two passes:
 * registration parses the text and CheckNode walks the whole tree, throwing SceneFileError on a
 * bad shape; loading then runs BuildNode over the same document, which reads keys and array
 * elements without checking their types again. A key that BuildNode comes to rely on therefore
 * needs its check in CheckNode. Component kinds are the exception: they are looked up during the
 * load.
 */
#include "engine/core/SceneFile.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

using nlohmann::json;

// Deeper trees than this are refused rather than walked recursively.
constexpr int kMaxDepth = 128;

[[noreturn]] void Fail(const std::string& source, const std::string& path,
                       const std::string& what) {
    throw SceneFileError("Scene '" + source + "', node '" + path + "': " + what);
}

// With bounds 3 and 4, as for a rotation, an array of 2 fails with "must be an array of 3 or 4
// numbers"; with 3 and 3 the message names just 3.
void CheckNumbers(const json& v, std::size_t minCount, std::size_t maxCount, const char* key,
                  const std::string& source, const std::string& path) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        Fail(source, path,
             std::string("\"") + key + "\" must be an array of " + std::to_string(minCount) +
                 (minCount == maxCount ? "" : " or " + std::to_string(maxCount)) + " numbers");
    }
    for (const json& n : v) {
        if (!n.is_number()) {
            Fail(source, path, std::string("\"") + key + "\" must hold numbers only");
        }
    }
}

void CheckNode(const json& n, const std::string& source, const std::string& parentPath, int depth) {
    // Top nodes come in at depth 1, so 128 levels pass and a node at level 129 is refused before
    // its children are visited. This also bounds the recursion of BuildNode.
    if (depth > kMaxDepth) {
        Fail(source, parentPath, "nodes nest deeper than " + std::to_string(kMaxDepth));
    }
    // Until the node's name is known, errors carry the parent's path, which is empty for a top
    // node.
    if (!n.is_object()) {
        Fail(source, parentPath, "a node must be an object");
    }
    auto name = n.find("name");
    if (name == n.end() || !name->is_string()) {
        Fail(source, parentPath, "a node needs a text \"name\"");
    }
    std::string path =
        parentPath.empty() ? name->get<std::string>() : parentPath + "/" + name->get<std::string>();
    for (const char* key : {"active", "persistent"}) {
        if (n.contains(key) && !n[key].is_boolean()) {
            Fail(source, path, std::string("\"") + key + "\" must be true or false");
        }
    }
    if (n.contains("layer")) {
        const json& l = n["layer"];
        if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31) {
            Fail(source, path, "\"layer\" must be a whole number from 0 to 31");
        }
    }
    if (n.contains("position")) {
        CheckNumbers(n["position"], 3, 3, "position", source, path);
    }
    if (n.contains("scale")) {
        CheckNumbers(n["scale"], 3, 3, "scale", source, path);
    }
    if (n.contains("rotation")) {
        CheckNumbers(n["rotation"], 3, 4, "rotation", source, path);
    }
    if (n.contains("components")) {
        const json& list = n["components"];
        if (!list.is_array()) {
            Fail(source, path, "\"components\" must be an array");
        }
        for (const json& c : list) {
            if (!c.is_object() || !c.contains("kind") || !c["kind"].is_string()) {
                Fail(source, path, "each component needs a text \"kind\"");
            }
        }
    }
    if (n.contains("children")) {
        const json& list = n["children"];
        if (!list.is_array()) {
            Fail(source, path, "\"children\" must be an array");
        }
        for (const json& c : list) {
            CheckNode(c, source, path, depth + 1);
        }
    }
}

Vector3 ReadVector(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// The active flag, layer and transform are set before the components, so a factory finds them in
// place; children are built afterwards, so it finds none from the file yet. An exception leaves
// the nodes made so far in the scene.
void BuildNode(const json& n, Scene& scene, Node* parent, const std::string& source) {
    std::string name = n["name"].get<std::string>();
    Node* node = parent ? Node::Create(name, parent) : scene.CreateNode(name);
    if (!n.value("active", true)) {
        node->SetActive(false);  // before the components: they wake when it activates
    }
    node->SetLayer(n.value("layer", 0));
    if (n.contains("position")) {
        node->SetLocalPosition(ReadVector(n["position"]));
    }
    if (n.contains("scale")) {
        node->SetLocalScale(ReadVector(n["scale"]));
    }
    if (n.contains("rotation")) {
        const json& r = n["rotation"];
        // Four numbers are taken as a quaternion and brought to unit length, so 0, 0, 0, 2 becomes
        // 0, 0, 0, 1.
        node->SetLocalRotation(r.size() == 4 ? Quaternion{r[0].get<float>(), r[1].get<float>(),
                                                          r[2].get<float>(), r[3].get<float>()}
                                                   .Normalized()
                                             : Quaternion::Euler(ReadVector(r)));
    }
    if (n.contains("components")) {
        const ComponentRegistry& registry = ComponentRegistry::Current();
        for (const json& c : n["components"]) {
            std::string kind = c["kind"].get<std::string>();
            // Checked here as well as in Create because this message can name the scene and the
            // node.
            if (!registry.Has(kind)) {
                throw SceneFileError("Scene '" + source + "', node '" + name +
                                     "': no component kind '" + kind + "' is registered");
            }
            registry.Create(kind, *node, c);
        }
    }
    if (n.contains("children")) {
        for (const json& c : n["children"]) {
            BuildNode(c, scene, node, source);
        }
    }
    // Only a root is made persistent; on a child node the key is checked for its type and then has
    // no effect.
    if (!parent && n.value("persistent", false)) {
        Node::DontDestroyOnLoad(node);
    }
}

}  // namespace

ComponentRegistry& ComponentRegistry::Current() {
    return World::Current().Service<ComponentRegistry>();
}

// Registering a kind again replaces its factory for later loads.
void ComponentRegistry::Register(const std::string& kind, Factory factory) {
    m_factories[kind] = std::move(factory);
}

void ComponentRegistry::Create(const std::string& kind, Node& node, const json& entry) const {
    auto it = m_factories.find(kind);
    if (it == m_factories.end()) {
        throw SceneFileError("No component kind '" + kind + "' is registered");
    }
    it->second(node, entry);
}

SceneManager::Builder SceneBuilderFromJson(std::string_view text, const std::string& source) {
    // Shared because copying a std::function copies its target: the stored builder and the copy
    // made by ProcessLoads use one parsed document, and loading the scene again needs no new
    // parse.
    auto doc = std::make_shared<json>();
    try {
        *doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        throw SceneFileError("Scene '" + source + "' is not valid JSON: " + e.what());
    }
    if (!doc->is_object() || !doc->contains("nodes") || !(*doc)["nodes"].is_array()) {
        throw SceneFileError("Scene '" + source + "' needs a \"nodes\" array at the top");
    }
    for (const json& n : (*doc)["nodes"]) {
        CheckNode(n, source, "", 1);
    }
    return [doc, source](Scene& scene) {
        for (const json& n : (*doc)["nodes"]) {
            BuildNode(n, scene, nullptr, source);
        }
    };
}

// SceneBuilderFromJson throws before RegisterScene is called, so bad text leaves an earlier scene
// under this name registered.
void RegisterSceneText(SceneManager& scenes, const std::string& name, std::string_view text) {
    scenes.RegisterScene(name, SceneBuilderFromJson(text, name));
}

void RegisterSceneFile(SceneManager& scenes, const std::string& name, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw SceneFileError("Scene file '" + path + "' cannot be read");
    }
    // The file is read whole now, so later edits to it show only after registering again. An empty
    // file gives empty text, which is then refused as not valid JSON.
    std::ostringstream text;
    text << in.rdbuf();
    scenes.RegisterScene(name, SceneBuilderFromJson(text.str(), path));
}

}  // namespace engine
