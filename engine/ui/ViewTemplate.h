#pragma once
// View templates: a JSON tree of named nodes with their rect, widgets and properties (the
// schema is documented in assets/ui/SCHEMA.md). The builder makes the nodes and widgets; game
// widgets and controllers join through the kind registry. A built node remembers the template
// part it came from, so it can be instantiated again (toasts, grid cells).

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/render/Color.h"

namespace engine::ui {

class Sprite;

// A template that cannot be read or built, or a binding that does not match it.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ViewTemplate {
    std::string name;        // the panel's name
    std::string controller;  // the controller kind put on the root
    bool mask = false;
    bool alwaysShow = false;
    std::shared_ptr<const nlohmann::json> document;

    const nlohmann::json& root() const { return document->at("root"); }

    // Throws TemplateError naming `source` for bad JSON or a bad shape.
    static std::shared_ptr<const ViewTemplate> Parse(const std::string& text,
                                                     const std::string& source);
    // A file longer than kMaxFileBytes is refused unread.
    static std::shared_ptr<const ViewTemplate> LoadFile(const std::string& path);
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
};

// Where the game's assets are: $COLORGAME_ASSETS, else the source tree's assets folder.
std::string AssetsDirectory();

// The template part a node was built from.
class ViewSource : public Component {
public:
    std::shared_ptr<const nlohmann::json> document;
    const nlohmann::json* spec = nullptr;
};

class ViewBuilder {
public:
    // A widget kind outside the engine (game widgets, controllers): adds its component to the
    // node and reads its properties. Runs before references to other nodes are resolved, so
    // those it needs it reads in a later step (see AfterBuild).
    using KindFactory = std::function<void(Node* node, const nlohmann::json& props)>;
    static void RegisterKind(const std::string& kind, KindFactory factory);
    static bool HasKind(const std::string& kind);

    // Named colours ("@cream") and how sprite paths ("Atlas/name") become sprites: by default
    // from the asset store's atlases; when that gives nothing, images draw their rounded
    // stand-in.
    static void SetPalette(const nlohmann::json& palette);
    static Color ParseColor(const nlohmann::json& value, const std::string& where);
    static void SetSpriteResolver(
        std::function<std::shared_ptr<Sprite>(const std::string&)> resolver);
    static std::shared_ptr<Sprite> ResolveSprite(const std::string& path);

    // Builds the template's tree under parent; throws TemplateError naming the template and
    // node for unknown kinds, bad values and references to missing nodes.
    static Node* Build(const ViewTemplate& view, Node* parent);
    static Node* BuildSpec(const std::shared_ptr<const nlohmann::json>& document,
                           const nlohmann::json& spec, Node* parent, const std::string& where);
    // A new copy of a built node (from its template part) under parent.
    static Node* Instantiate(const Node* original, Node* parent);
    // Queued by kind factories: runs once the whole tree exists, with its root.
    static void AfterBuild(std::function<void(Node* root)> step);
};

// Looks up a view's nodes by name for a controller; a missing node or widget is a
// TemplateError naming the panel and the node.
class ViewBinder {
public:
    ViewBinder(Node* root, std::string panel) : m_root(root), m_panel(std::move(panel)) {}

    Node* RequireNode(const std::string& name) const;
    template <typename T>
    T* Require(const std::string& name) const {
        Node* node = RequireNode(name);
        T* found = node->GetComponent<T>();
        if (!found) {
            Fail(name, "has no such widget");
        }
        return found;
    }

private:
    [[noreturn]] void Fail(const std::string& name, const std::string& what) const;
    Node* m_root;
    std::string m_panel;
};

}  // namespace engine::ui
