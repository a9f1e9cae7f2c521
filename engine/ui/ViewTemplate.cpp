/*
 * Reads JSON view templates and turns them into node trees. Text passes a depth check, the JSON
 * parser and a shape check to become a shared document, which BuildSpec walks recursively, making
 * a node with its rect, widgets and children at each level. References between nodes cannot be
 * resolved during the walk, so they are queued as steps that the outermost BuildSpec call runs
 * once its tree is complete. Widget factories are shared by the whole process, while the palette
 * and sprite resolver belong to the current World.
 */
#include "engine/ui/ViewTemplate.h"
#include "platform/api/JsonDepth.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/text/RichText.h"
#include "engine/ui/AtlasSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewWidgets.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

namespace engine::ui {

namespace {

std::map<std::string, ViewBuilder::KindFactory>& Kinds() {
    // A function-local static is constructed on first use, so kinds can be registered from other
    // files' static initialisers whatever order those run in.
    static std::map<std::string, ViewBuilder::KindFactory> kinds;
    return kinds;
}

struct ViewLook {
    nlohmann::json palette = nlohmann::json::object();
    std::function<std::shared_ptr<Sprite>(const std::string&)> spriteResolver;
};

ViewLook& Look() {
    return World::Current().Service<ViewLook>();
}

// Steps queued while a tree is being built.
std::vector<std::function<void(Node*)>>*& PendingSteps() {
    // Null means no build is running on this thread; otherwise it points at the step list on the
    // stack of the outermost BuildSpec call, which must clear it before returning or throwing.
    static thread_local std::vector<std::function<void(Node*)>>* pending = nullptr;
    return pending;
}

}  // namespace

std::string AssetsDirectory() {
    if (const char* dir = std::getenv("COLORGAME_ASSETS"); dir && *dir) {
        return dir;
    }
    return GAME_ASSETS_DIR;
}

std::shared_ptr<const ViewTemplate> ViewTemplate::Parse(const std::string& text,
                                                        const std::string& source) {
    auto doc = std::make_shared<nlohmann::json>();
    // The limit is tested on the raw text, before any tree exists, and it also bounds the
    // recursion of BuildSpec, which goes one call deeper for each level of children.
    if (!platform::JsonNestingWithin(text)) {
        throw TemplateError(source + ": nested deeper than " +
                            std::to_string(platform::kMaxJsonNesting) + " levels");
    }
    try {
        *doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw TemplateError(source + ": not valid JSON: " + e.what());
    }
    if (!doc->is_object() || !doc->contains("name") || !(*doc)["name"].is_string()) {
        throw TemplateError(source + ": a template needs a \"name\" text");
    }
    if (!doc->contains("root") || !(*doc)["root"].is_object()) {
        throw TemplateError(source + ": a template needs a \"root\" node");
    }
    auto view = std::make_shared<ViewTemplate>();
    view->name = (*doc)["name"].get<std::string>();
    view->controller = doc->value("controller", std::string());
    view->mask = doc->value("mask", false);
    view->alwaysShow = doc->value("alwaysShow", false);
    view->document = doc;
    return view;
}

std::shared_ptr<const ViewTemplate> ViewTemplate::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw TemplateError(path + ": cannot open the template");
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > static_cast<std::streamoff>(kMaxFileBytes)) {
        throw TemplateError(path + ": " + std::to_string(size) + " bytes, more than a template's " +
                            std::to_string(kMaxFileBytes));
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

void ViewBuilder::RegisterKind(const std::string& kind, KindFactory factory) {
    Kinds()[kind] = std::move(factory);
}

bool ViewBuilder::HasKind(const std::string& kind) {
    return Kinds().count(kind) != 0 || IsEngineKind(kind);
}

void ViewBuilder::SetPalette(const nlohmann::json& palette) {
    Look().palette = palette;
}

Color ViewBuilder::ParseColor(const nlohmann::json& value, const std::string& where) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if (!text.empty() && text[0] == '@') {
            const nlohmann::json& palette = Look().palette;
            // "@cream" looks up "cream". The entry is parsed in turn, so it may be hex text, an
            // array or another "@name".
            auto it = palette.find(text.substr(1));
            if (it == palette.end()) {
                throw TemplateError(where + ": unknown colour " + text);
            }
            return ParseColor(*it, where);
        }
        Color c;
        if (ParseHexColor(text, c)) {
            return c;
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Channels are taken as written, without scaling: [1, 0.5, 0] gets alpha 1, and a 255
        // stays 255 rather than becoming 1.
        Color c{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                value.size() == 4 ? value[3].get<float>() : 1.0f};
        return c;
    }
    throw TemplateError(where + ": a colour is \"#RRGGBB[AA]\", \"@name\" or [r, g, b, a]");
}

void ViewBuilder::SetSpriteResolver(
    std::function<std::shared_ptr<Sprite>(const std::string&)> resolver) {
    Look().spriteResolver = std::move(resolver);
}

std::shared_ptr<Sprite> ViewBuilder::ResolveSprite(const std::string& path) {
    const auto& resolver = Look().spriteResolver;
    // A resolver that is set replaces the atlas lookup entirely: when it returns null, the atlases
    // are not tried.
    return resolver ? resolver(path) : AtlasSprite(path);
}

void ViewBuilder::AfterBuild(std::function<void(Node*)> step) {
    // Outside a build the step is dropped without running. That includes calls made directly from
    // a running step, because the list is detached before the steps start.
    if (PendingSteps()) {
        PendingSteps()->push_back(std::move(step));
    }
}

namespace {

Vector2 Vec2(const nlohmann::json& v, const std::string& where) {
    // One number serves both axes, so "scale": 2 gives {2, 2}.
    if (v.is_number()) {
        return {v.get<float>(), v.get<float>()};
    }
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        throw TemplateError(where + ": expected [x, y]");
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

// Sets both anchors and the pivot from a preset, with y growing upwards: "topStretch" gives min
// (0, 1), max (1, 1) and pivot (0.5, 1).
void ApplyAnchor(RectTransform& rt, const std::string& anchor, const std::string& where) {
    struct Preset {
        Vector2 min, max, pivot;
    };
    static const std::map<std::string, Preset> presets = {
        {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}},
        {"stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}}},
        {"top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}}},
        {"bottom", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}},
        {"left", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}}},
        {"right", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}}},
        {"topLeft", {{0, 1}, {0, 1}, {0, 1}}},
        {"topRight", {{1, 1}, {1, 1}, {1, 1}}},
        {"bottomLeft", {{0, 0}, {0, 0}, {0, 0}}},
        {"bottomRight", {{1, 0}, {1, 0}, {1, 0}}},
        {"topStretch", {{0, 1}, {1, 1}, {0.5f, 1}}},
        {"bottomStretch", {{0, 0}, {1, 0}, {0.5f, 0}}},
        {"middleStretch", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}}},
        {"leftStretch", {{0, 0}, {0, 1}, {0, 0.5f}}},
        {"rightStretch", {{1, 0}, {1, 1}, {1, 0.5f}}},
    };
    auto it = presets.find(anchor);
    if (it == presets.end()) {
        throw TemplateError(where + ": unknown anchor \"" + anchor + "\"");
    }
    rt.SetAnchors(it->second.min, it->second.max);
    rt.SetPivot(it->second.pivot);
}

// Order matters: the preset comes first so that explicit anchors and pivot in the same rect can
// override parts of it, and the inset comes last, when the anchors it is measured from are final.
void ApplyRect(RectTransform& rt, const nlohmann::json& rect, const std::string& where) {
    if (!rect.is_object()) {
        throw TemplateError(where + ": \"rect\" must be an object");
    }
    if (rect.contains("anchor")) {
        ApplyAnchor(rt, rect["anchor"].get<std::string>(), where);
        // The partial presets such as "topStretch" leave the size delta alone. A "size" given
        // beside "stretch" still applies, as it is read further down.
        if (rect["anchor"] == "stretch") {
            rt.SetSizeDelta({0, 0});
        }
    }
    if (rect.contains("anchorMin")) {
        rt.SetAnchorMin(Vec2(rect["anchorMin"], where + " anchorMin"));
    }
    if (rect.contains("anchorMax")) {
        rt.SetAnchorMax(Vec2(rect["anchorMax"], where + " anchorMax"));
    }
    if (rect.contains("pivot")) {
        rt.SetPivot(Vec2(rect["pivot"], where + " pivot"));
    }
    if (rect.contains("size")) {
        rt.SetSizeDelta(Vec2(rect["size"], where + " size"));
    }
    if (rect.contains("pos")) {
        rt.SetAnchoredPosition(Vec2(rect["pos"], where + " pos"));
    }
    if (rect.contains("inset")) {
        // left, bottom, right, top distances from the anchor corners.
        const nlohmann::json& in = rect["inset"];
        if (!in.is_array() || in.size() != 4) {
            throw TemplateError(where + ": \"inset\" is [left, bottom, right, top]");
        }
        // Right and top distances point inwards, hence the minus signs: [10, 20, 30, 40] sets the
        // min offset to (10, 20) and the max offset to (-30, -40).
        rt.SetOffsetMin({in[0].get<float>(), in[1].get<float>()});
        rt.SetOffsetMax({-in[2].get<float>(), -in[3].get<float>()});
    }
}

}  // namespace

// The outermost call on a thread owns the step list, runs the steps and cleans up after a failure.
// A call made by a kind factory during a build counts as nested, so its steps wait for the outer
// tree and receive the outer root. spec must lie inside document.
Node* ViewBuilder::BuildSpec(const std::shared_ptr<const nlohmann::json>& document,
                             const nlohmann::json& spec, Node* parent, const std::string& where) {
    if (!spec.is_object() || !spec.contains("name") || !spec["name"].is_string()) {
        throw TemplateError(where + ": every node needs a \"name\"");
    }
    const std::string name = spec["name"].get<std::string>();
    const std::string here = where + "/" + name;
    std::vector<std::function<void(Node*)>> steps;
    std::vector<std::function<void(Node*)>>* outer = PendingSteps();
    const bool topLevel = outer == nullptr;
    if (topLevel) {
        PendingSteps() = &steps;
    }
    Node* node = nullptr;
    try {
        node = Node::Create(name, parent);
        auto* source = node->AddComponent<ViewSource>();
        // Holding the document keeps the raw spec pointer below valid for as long as the node has
        // this component.
        source->document = document;
        source->spec = &spec;
        RectTransform& rt = RectTransform::Ensure(node);
        if (spec.contains("rect")) {
            ApplyRect(rt, spec["rect"], here);
        }
        if (spec.contains("scale")) {
            const Vector2 s = Vec2(spec["scale"], here + " scale");
            node->SetLocalScale({s.x, s.y, 1});
        }
        if (spec.contains("rotation")) {
            node->SetLocalEulerAngles({0, 0, spec["rotation"].get<float>()});
        }
        if (spec.contains("layer")) {
            node->SetLayer(spec["layer"].get<int>());
        }
        // Widgets are added before the children exist, so a widget that refers to a child has to
        // look it up in an AfterBuild step.
        if (spec.contains("widgets")) {
            for (const nlohmann::json& widget : spec["widgets"]) {
                if (!widget.is_object() || !widget.contains("kind")) {
                    throw TemplateError(here + ": every widget needs a \"kind\"");
                }
                const std::string kind = widget["kind"].get<std::string>();
                // Engine kinds are tried first, so a factory registered under an engine name is
                // never called here.
                if (IsEngineKind(kind)) {
                    AddEngineWidget(node, kind, widget, document, here);
                } else if (auto it = Kinds().find(kind); it != Kinds().end()) {
                    it->second(node, widget);
                } else {
                    throw TemplateError(here + ": unknown widget kind \"" + kind + "\"");
                }
            }
        }
        if (spec.contains("children")) {
            for (const nlohmann::json& child : spec["children"]) {
                BuildSpec(document, child, node, here);
            }
        }
        if (spec.contains("active") && !spec["active"].get<bool>()) {
            node->SetActive(false);
        }
        if (topLevel) {
            // Detached before the loop: a step that builds another tree then starts its own top
            // level instead of appending to the vector being iterated.
            PendingSteps() = nullptr;
            for (auto& step : steps) {
                step(node);
            }
        }
    } catch (const nlohmann::json::exception& e) {
        if (topLevel) {
            PendingSteps() = nullptr;
        }
        // A nested call leaves its node to the outermost call, which destroys the tree from the
        // top. node is null if its creation threw.
        if (node && topLevel) {
            Node::Destroy(node);
        }
        // The innermost call converts the exception, so the path names the node with the bad
        // value; outer calls pass the TemplateError on through the handler below.
        throw TemplateError(here + ": bad value: " + e.what());
    } catch (...) {
        if (topLevel) {
            PendingSteps() = nullptr;
        }
        if (node && topLevel) {
            Node::Destroy(node);
        }
        throw;
    }
    return node;
}

Node* ViewBuilder::Build(const ViewTemplate& view, Node* parent) {
    return BuildSpec(view.document, view.root(), parent, view.name);
}

// Builds from the template part, not the live node, so later changes to the original, apart from
// its name, are not carried over. Outside another build the copy is its own root, and an engine
// widget's reference to a node beyond the copied part throws.
Node* ViewBuilder::Instantiate(const Node* original, Node* parent) {
    const ViewSource* source = original ? original->GetComponent<ViewSource>() : nullptr;
    if (!source || !source->spec) {
        throw TemplateError("Instantiate: the node was not built from a template");
    }
    Node* copy = BuildSpec(source->document, *source->spec, parent, original->name());
    copy->SetName(original->name());
    return copy;
}

Node* ViewBinder::RequireNode(const std::string& name) const {
    Node* node = m_root ? m_root->FindDeep(name) : nullptr;
    if (!node) {
        Fail(name, "is missing");
    }
    return node;
}

void ViewBinder::Fail(const std::string& name, const std::string& what) const {
    throw TemplateError("view " + m_panel + ": node \"" + name + "\" " + what);
}

}  // namespace engine::ui
