/*
 * Adds the engine's own widgets to a node from their JSON properties. AddEngineWidget picks a
 * branch by kind, adds the component and reads plain values straight away, filling in defaults for
 * missing keys. References to other nodes are given by name and go through Later, which queues a
 * lookup for when the whole tree exists. Queued steps run in order, so Toggle and Slider queue
 * their links before the state that is applied on top of them. JSON exceptions from badly typed
 * values are left for BuildSpec to convert.
 */
#include "engine/ui/ViewWidgets.h"

#include <map>
#include <set>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridView.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ParticleWidget.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ViewTemplate.h"

namespace engine::ui {

namespace {

// Has to match the branches of AddEngineWidget: BuildSpec uses this set to decide who handles a
// kind, and a name listed here without a branch there would be accepted and add nothing.
const std::set<std::string>& EngineKinds() {
    static const std::set<std::string> kinds = {
        "Canvas",     "CanvasScaler", "Image",       "RawImage",      "Text",
        "Button",     "Toggle",       "ToggleGroup", "Slider",        "InputField",
        "ScrollRect", "GridView",     "RectMask",    "ParticleSystem"};
    return kinds;
}

// A missing key gives the fallback, but a name not in the map is an error rather than the
// fallback. Names are case-sensitive, so "Sliced" is refused where "sliced" is known.
template <typename E>
E Pick(const nlohmann::json& props, const char* key, const std::map<std::string, E>& names,
       E fallback, const std::string& where) {
    if (!props.contains(key)) {
        return fallback;
    }
    const std::string name = props[key].get<std::string>();
    auto it = names.find(name);
    if (it == names.end()) {
        throw TemplateError(where + ": unknown " + key + " \"" + name + "\"");
    }
    return it->second;
}

// A reference to another node of the view, resolved once the tree exists.
template <typename T, typename Set>
void Later(const nlohmann::json& props, const char* key, const std::string& where, Set set) {
    if (!props.contains(key)) {
        return;
    }
    const std::string target = props[key].get<std::string>();
    const std::string at = where;
    // The step runs after this call has returned, so it captures copies of the texts, including
    // the key, rather than the caller's references.
    ViewBuilder::AfterBuild([target, at, set, key = std::string(key)](Node* root) {
        Node* found = root->FindDeep(target);
        // A missing node and a node without a T component give the same error. The search starts
        // at the root of the tree being built, so nodes outside it are not found.
        T* component = found ? found->GetComponent<T>() : nullptr;
        if (!component) {
            throw TemplateError(at + ": " + key + " \"" + target +
                                "\" names no node with that widget");
        }
        set(component);
    });
}

void ReadGraphic(Graphic& g, const nlohmann::json& props, const std::string& where) {
    if (props.contains("color")) {
        g.color = ViewBuilder::ParseColor(props["color"], where);
    }
    // Read after the colour so that it replaces the colour's own alpha: "#FF000080" with "alpha":
    // 1 ends up opaque red. On its own it leaves the component's default red, green and blue.
    if (props.contains("alpha")) {
        g.color.a = props["alpha"].get<float>();
    }
    g.raycastTarget = props.value("raycast", g.raycastTarget);
}

void ReadSelectable(Selectable& s, const nlohmann::json& props, const std::string& where) {
    s.SetInteractable(props.value("interactable", true));
    s.pressedScale = props.value("pressedScale", s.pressedScale);
    if (props.contains("pressedColor")) {
        s.pressedColor = ViewBuilder::ParseColor(props["pressedColor"], where);
    }
    Selectable* self = &s;
    // The Ref is tested again when the step runs, so a widget that has gone by then is skipped.
    Ref<Selectable> ref(self);
    Later<Graphic>(props, "target", where, [ref](Graphic* g) {
        if (Selectable* sel = ref.Get()) {
            sel->targetGraphic = g;
        }
    });
}

// The same nine names as the point anchors of a rect; the stretch presets have no counterpart
// here, so "align": "stretch" throws.
const std::map<std::string, TextAnchor>& Alignments() {
    static const std::map<std::string, TextAnchor> names = {
        {"topLeft", TextAnchor::UpperLeft},     {"top", TextAnchor::UpperCenter},
        {"topRight", TextAnchor::UpperRight},   {"left", TextAnchor::MiddleLeft},
        {"center", TextAnchor::MiddleCenter},   {"right", TextAnchor::MiddleRight},
        {"bottomLeft", TextAnchor::LowerLeft},  {"bottom", TextAnchor::LowerCenter},
        {"bottomRight", TextAnchor::LowerRight}};
    return names;
}

}  // namespace

bool IsEngineKind(const std::string& kind) {
    return EngineKinds().count(kind) != 0;
}

// Expects a kind that IsEngineKind accepts; another name matches no branch and adds nothing,
// without an error. document must be the one that p lies in, because a grid's cell factory holds
// on to both.
void AddEngineWidget(Node* node, const std::string& kind, const nlohmann::json& p,
                     const std::shared_ptr<const nlohmann::json>& document,
                     const std::string& where) {
    const std::string at = where + " " + kind;
    if (kind == "Canvas") {
        auto* c = node->AddComponent<Canvas>();
        c->sortingOrder = p.value("sortingOrder", 0);
        c->pixelPerfect = p.value("pixelPerfect", false);
    } else if (kind == "CanvasScaler") {
        auto* s = node->AddComponent<CanvasScaler>();
        if (p.contains("reference")) {
            const auto& r = p["reference"];
            // at() throws when the array is too short, and BuildSpec reports that as a bad value
            // with the node's path; extra elements are ignored.
            s->referenceResolution = {r.at(0).get<float>(), r.at(1).get<float>()};
        }
        s->matchWidthOrHeight = p.value("match", 0.0f);
    } else if (kind == "Image") {
        auto* img = node->AddComponent<Image>();
        ReadGraphic(*img, p, at);
        if (p.contains("sprite")) {
            img->sprite = ViewBuilder::ResolveSprite(p["sprite"].get<std::string>());
        }
        img->type = Pick<ImageType>(p, "type",
                                    {{"simple", ImageType::Simple},
                                     {"sliced", ImageType::Sliced},
                                     {"filled", ImageType::Filled}},
                                    ImageType::Simple, at);
        // Read whatever the type is, so a misspelt "fill" fails even on a simple image.
        img->fillMethod = Pick<FillMethod>(p, "fill",
                                           {{"horizontal", FillMethod::Horizontal},
                                            {"vertical", FillMethod::Vertical},
                                            {"radial", FillMethod::Radial360}},
                                           FillMethod::Radial360, at);
        img->fillOrigin = p.value("fillOrigin", 0);
        img->SetFillAmount(p.value("fillAmount", 1.0f));
        img->fillClockwise = p.value("clockwise", true);
        img->preserveAspect = p.value("preserveAspect", false);
        img->cornerRadius = p.value("radius", 0.0f);
    } else if (kind == "RawImage") {
        auto* raw = node->AddComponent<RawImage>();
        ReadGraphic(*raw, p, at);
        if (p.contains("uv")) {
            const auto& uv = p["uv"];
            raw->uvRect = {uv.at(0).get<float>(), uv.at(1).get<float>(), uv.at(2).get<float>(),
                           uv.at(3).get<float>()};
        }
    } else if (kind == "Text") {
        auto* t = node->AddComponent<Text>();
        ReadGraphic(*t, p, at);
        t->SetText(p.value("text", std::string()));
        t->fontSize = p.value("size", t->fontSize);
        // Also checks the component's default when "size" is missing. 1 and 1024 pass, 0 and 1025
        // throw; the component is already on the node by then, and the outermost BuildSpec
        // destroys the tree.
        if (!(t->fontSize >= 1 && t->fontSize <= 1024)) {
            throw TemplateError(at + ": a text size is 1 to 1024");
        }
        t->alignment = Pick<TextAnchor>(p, "align", Alignments(), TextAnchor::MiddleCenter, at);
        t->wrap = p.value("wrap", true);
        t->fitWidth = p.value("fitWidth", false);
        t->fitHeight = p.value("fitHeight", false);
        t->lineSpacing = p.value("lineSpacing", 1.0f);
        t->richText = p.value("rich", true);
        t->outline = p.value("outline", 0.0f);
        if (p.contains("outlineColor")) {
            t->outlineColor = ViewBuilder::ParseColor(p["outlineColor"], at);
        }
    } else if (kind == "Button") {
        ReadSelectable(*node->AddComponent<Button>(), p, at);
    } else if (kind == "Toggle") {
        auto* toggle = node->AddComponent<Toggle>();
        ReadSelectable(*toggle, p, at);
        const bool on = p.value("isOn", false);
        Ref<Toggle> ref(toggle);
        // Children are built after this node's widgets, so a checkmark below the toggle does not
        // exist yet.
        Later<Graphic>(p, "checkmark", at, [ref](Graphic* g) {
            if (ref.Get()) {
                ref->graphic = g;
            }
        });
        Later<ToggleGroup>(p, "group", at, [ref](ToggleGroup* g) {
            if (ref.Get()) {
                ref->SetGroup(g);
            }
        });
        // Queued last so the toggle's graphic and group are linked when its state is set. Steps
        // run widget by widget, so toggles built later join the group only after this one has its
        // state.
        ViewBuilder::AfterBuild([ref, on](Node*) {
            if (ref.Get()) {
                ref->SetIsOn(on, false);
            }
        });
    } else if (kind == "ToggleGroup") {
        node->AddComponent<ToggleGroup>()->allowSwitchOff = p.value("allowSwitchOff", false);
    } else if (kind == "Slider") {
        auto* slider = node->AddComponent<Slider>();
        ReadSelectable(*slider, p, at);
        slider->direction =
            Pick<Slider::Direction>(p, "direction",
                                    {{"leftToRight", Slider::Direction::LeftToRight},
                                     {"bottomToTop", Slider::Direction::BottomToTop}},
                                    Slider::Direction::LeftToRight, at);
        slider->wholeNumbers = p.value("whole", false);
        // The range goes in at once, the value in the last step: "min": 0, "max": 10, "value": 4
        // calls SetRange(0, 10) now and SetValue(4, false) once the fill and handle are linked.
        slider->SetRange(p.value("min", 0.0f), p.value("max", 1.0f));
        const float value = p.value("value", 0.0f);
        Ref<Slider> ref(slider);
        Later<RectTransform>(p, "fill", at, [ref](RectTransform* r) {
            if (ref.Get()) {
                ref->fillRect = r;
            }
        });
        Later<RectTransform>(p, "handle", at, [ref](RectTransform* r) {
            if (ref.Get()) {
                ref->handleRect = r;
            }
        });
        ViewBuilder::AfterBuild([ref, value](Node*) {
            if (ref.Get()) {
                ref->SetValue(value, false);
            }
        });
    } else if (kind == "InputField") {
        auto* field = node->AddComponent<InputField>();
        ReadSelectable(*field, p, at);
        field->characterLimit = p.value("limit", 0);
        field->contentType =
            Pick<InputField::ContentType>(p, "content",
                                          {{"standard", InputField::ContentType::Standard},
                                           {"integer", InputField::ContentType::IntegerNumber},
                                           {"alphanumeric", InputField::ContentType::Alphanumeric}},
                                          InputField::ContentType::Standard, at);
        Ref<InputField> ref(field);
        Later<Text>(p, "textNode", at, [ref](Text* t) {
            if (ref.Get()) {
                ref->textComponent = t;
            }
        });
        Later<Text>(p, "placeholder", at, [ref](Text* t) {
            if (ref.Get()) {
                ref->placeholder = t;
            }
        });
    } else if (kind == "ScrollRect") {
        auto* scroll = node->AddComponent<ScrollRect>();
        scroll->horizontal = p.value("horizontal", false);
        scroll->vertical = p.value("vertical", true);
        scroll->inertia = p.value("inertia", true);
        // Elasticity and deceleration fall back to the component's own values, while the axes,
        // inertia and movement have defaults fixed here, which a changed default in the class
        // would not alter.
        scroll->elasticity = p.value("elasticity", scroll->elasticity);
        scroll->decelerationRate = p.value("deceleration", scroll->decelerationRate);
        scroll->movementType = Pick<ScrollRect::MovementType>(
            p, "movement",
            {{"elastic", ScrollRect::MovementType::Elastic},
             {"clamped", ScrollRect::MovementType::Clamped},
             {"unrestricted", ScrollRect::MovementType::Unrestricted}},
            ScrollRect::MovementType::Elastic, at);
        Ref<ScrollRect> ref(scroll);
        Later<RectTransform>(p, "content", at, [ref](RectTransform* r) {
            if (ref.Get()) {
                ref->content = r;
            }
        });
        Later<RectTransform>(p, "viewport", at, [ref](RectTransform* r) {
            if (ref.Get()) {
                ref->viewport = r;
            }
        });
    } else if (kind == "GridView") {
        auto* grid = node->AddComponent<GridView>();
        if (p.contains("cellSize")) {
            // Needs an array; unlike a rect's size, a single number is not accepted for both axes,
            // and at() throws.
            grid->cellSize = {p["cellSize"].at(0).get<float>(), p["cellSize"].at(1).get<float>()};
        }
        if (p.contains("spacing")) {
            grid->spacing = {p["spacing"].at(0).get<float>(), p["spacing"].at(1).get<float>()};
        }
        grid->columns = p.value("columns", 1);
        grid->padding = p.value("padding", 0.0f);
        if (p.contains("cell")) {
            // Cells are built from the template part each time one is needed.
            const nlohmann::json* cellSpec = &p["cell"];
            // The captured pointer keeps the document alive, since cellSpec points into it and
            // cells may be built long after the template object is gone.
            std::shared_ptr<const nlohmann::json> doc = document;
            const std::string cellWhere = at + " cell";
            grid->createCell =
                Delegate<Node*(Node*)>::Keyed(grid, [doc, cellSpec, cellWhere](Node* content) {
                    // Called outside a build, this is a top-level build of its own: references
                    // inside the cell are searched from the cell's root, and a failure destroys
                    // just that cell.
                    return ViewBuilder::BuildSpec(doc, *cellSpec, content, cellWhere);
                });
        }
        // Comes last, so cell size, spacing, columns and createCell are already set if the count
        // makes the grid build cells.
        grid->SetItemCount(p.value("previewItems", 0));
    } else if (kind == "RectMask") {
        node->AddComponent<RectMask>();
    } else if (kind == "ParticleSystem") {
        AddParticleWidget(node, p, at);
    }
}

}  // namespace engine::ui
