/*
 * Gives the small UI components their per-event and per-frame behaviour and teaches ViewBuilder to
 * create them from template JSON. RegisterUiKinds has to run before a template uses one of these
 * kinds; a kind's callback adds the component to the node and, where it has settings, copies them
 * from the JSON with defaults for absent keys. Slider parts are looked up by name in a later pass,
 * once the tree is built. Scrolling and spinning then advance by frame time, while scaling is
 * handed to an endless tween at Start.
 */
#include "game/ui/UIWidgets.h"

#include <cmath>
#include <map>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewTemplate.h"
#include "game/ui/UIBasePanelCtrl.h"

// The base slider handles the event first, so value() is read after its update. Every release is
// reported, even when the value did not change.
void UISlider::OnPointerEvent(engine::ui::PointerEventKind kind,
                              engine::ui::PointerEventData& data) {
    engine::ui::Slider::OnPointerEvent(kind, data);
    if (kind == engine::ui::PointerEventKind::Up && onValueChangeEnd) {
        onValueChangeEnd(value());
    }
}

void RawImageUV::Start() {
    if (auto* raw = GetComponent<engine::ui::RawImage>()) {
        m_previousResult = m_previousTarget = isX ? raw->uvRect.x : raw->uvRect.y;
        m_primed = true;
    }
}

// Follows a moving target with exponential smoothing, where spd sets both how far ahead the target
// lies and how fast the offset closes on it. The early return also keeps spd * dt, a divisor
// below, above zero.
void RawImageUV::Step(float dt) {
    auto* raw = GetComponent<engine::ui::RawImage>();
    if (!raw || dt <= 0.0f || spd <= 0.0f) {
        return;
    }
    float& offset = isX ? raw->uvRect.x : raw->uvRect.y;
    // Step may run before Start, or Start may have found no image; seeding from the current offset
    // keeps the first step from jumping.
    if (!m_primed) {
        m_previousResult = m_previousTarget = offset;
        m_primed = true;
    }
    // The target is set ahead of the last result, not of the last target. From offset 0 with spd 5
    // and dt 0.02, to is 0.1, v is 1 and the result is 0.1 - 1 + exp(-0.1) * 1, about 0.0048.
    const float to = m_previousResult + spd * dt;
    const float v = (to - m_previousTarget) / (spd * dt);
    const float result = to - v + std::exp(-spd * dt) * (offset - m_previousTarget + v);
    m_previousTarget = to;
    m_previousResult = result;
    offset = result;
}

void RawImageUV::Update() {
    Step(static_cast<float>(engine::Time::Current().deltaTime));
}

void UIScale::Start() {
    engine::tween::Scale(node(), trfScale, speed)
        ->SetLoops(engine::tween::kInfiniteLoops, loopType)
        .SetEase(ease);
}

void Rotate::Update() {
    // Scaling by frame time keeps the turn rate steady: a 0.02 second frame turns 2 degrees.
    const float step = DegreesPerSecond * static_cast<float>(engine::Time::Current().deltaTime);
    node()->SetLocalRotation(node()->localRotation() *
                             engine::Quaternion::AngleAxis(step, {0, 1, 0}));
}

namespace {

// Names are case-sensitive, and an unknown one throws instead of falling back to linear.
engine::tween::Ease EaseNamed(const std::string& name) {
    static const std::map<std::string, engine::tween::Ease> eases = {
        {"linear", engine::tween::Ease::Linear},
        {"inQuad", engine::tween::Ease::InQuad},
        {"outQuad", engine::tween::Ease::OutQuad},
        {"inOutQuad", engine::tween::Ease::InOutQuad},
        {"outCubic", engine::tween::Ease::OutCubic},
        {"inOutCubic", engine::tween::Ease::InOutCubic}};
    auto it = eases.find(name);
    if (it == eases.end()) {
        throw engine::ui::TemplateError("unknown ease \"" + name + "\"");
    }
    return it->second;
}

void ReadButton(engine::ui::Button& b, const nlohmann::json& p) {
    b.SetInteractable(p.value("interactable", true));
    b.pressedScale = p.value("pressedScale", 0.95f);
}

}  // namespace

void RegisterUiKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    using engine::ui::ViewBuilder;
    ViewBuilder::RegisterKind("UIButton", [](engine::Node* node, const nlohmann::json& p) {
        auto* b = node->AddComponent<UIButton>();
        ReadButton(*b, p);
        b->ID = p.value("id", 0);
    });
    ViewBuilder::RegisterKind("UISlider", [](engine::Node* node, const nlohmann::json& p) {
        auto* s = node->AddComponent<UISlider>();
        s->SetInteractable(p.value("interactable", true));
        s->SetRange(p.value("min", 0.0f), p.value("max", 1.0f));
        const float value = p.value("value", 0.0f);
        engine::Ref<UISlider> ref(s);
        const std::string fill = p.value("fill", std::string());
        const std::string handle = p.value("handle", std::string());
        // The named nodes may not exist yet while this one is being built, so the lookup waits for
        // the whole tree. The callback holds copies and a Ref, because the slider may be gone by
        // then.
        ViewBuilder::AfterBuild([ref, value, fill, handle](engine::Node* root) {
            UISlider* slider = ref.Get();
            if (!slider) {
                return;
            }
            // An empty name leaves that part null; a name that matches no node throws.
            auto find = [&](const std::string& name) -> engine::ui::RectTransform* {
                if (name.empty()) {
                    return nullptr;
                }
                engine::Node* n = root->FindDeep(name);
                if (!n) {
                    throw engine::ui::TemplateError("UISlider: no node \"" + name + "\"");
                }
                return &engine::ui::RectTransform::Ensure(n);
            };
            slider->fillRect = find(fill);
            slider->handleRect = find(handle);
            slider->SetValue(value, false);
        });
    });
    ViewBuilder::RegisterKind("EmptyImage", [](engine::Node* node, const nlohmann::json&) {
        node->AddComponent<EmptyImage>();
    });
    ViewBuilder::RegisterKind("RawImageUV", [](engine::Node* node, const nlohmann::json& p) {
        auto* uv = node->AddComponent<RawImageUV>();
        uv->isX = p.value("isX", true);
        uv->spd = p.value("spd", 5.0f);
    });
    ViewBuilder::RegisterKind("UIScale", [](engine::Node* node, const nlohmann::json& p) {
        auto* s = node->AddComponent<UIScale>();
        if (p.contains("trfScale")) {
            // Two numbers are required and z defaults to 1, so [1.2, 1.2] gives (1.2, 1.2, 1);
            // at() throws on a shorter array.
            const auto& v = p["trfScale"];
            s->trfScale = {v.at(0).get<float>(), v.at(1).get<float>(),
                           v.size() > 2 ? v[2].get<float>() : 1.0f};
        }
        s->speed = p.value("speed", 1.0f);
        const std::string loop = p.value("loop", std::string("yoyo"));
        // An unrecognised loop name falls back to Yoyo, unlike an unknown ease.
        s->loopType = loop == "restart"       ? engine::tween::LoopType::Restart
                      : loop == "incremental" ? engine::tween::LoopType::Incremental
                                              : engine::tween::LoopType::Yoyo;
        s->ease = EaseNamed(p.value("ease", std::string("linear")));
    });
    ViewBuilder::RegisterKind(
        "Rotate", [](engine::Node* node, const nlohmann::json&) { node->AddComponent<Rotate>(); });
}
