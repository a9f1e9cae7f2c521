/*
 * Moves a detached cell copy upward from where Start found it and fades it, both driven by one
 * squared clock in Update, until the node is destroyed.
 */
#include "game/screens/main/PaletteFlyAway.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

void PaletteFlyAway::Start() {
    if (auto* rect = node()->GetComponent<engine::ui::RectTransform>()) {
        m_start = rect->anchoredPosition();
    }
    for (auto* g : node()->GetComponentsInChildren<engine::ui::Graphic>()) {
        // Keeps the copy from catching taps on its way up.
        g->raycastTarget = false;
    }
}

void PaletteFlyAway::Update() {
    m_time += engine::Time::Current().deltaTime;
    const float t2 = static_cast<float>(m_time * m_time);
    if (auto* rect = node()->GetComponent<engine::ui::RectTransform>()) {
        rect->SetAnchoredPosition({m_start.x, m_start.y + Rise * std::min(t2, 1.0f)});
    }
    for (auto* g : node()->GetComponentsInChildren<engine::ui::Graphic>()) {
        // The minimum only lets alpha fall, so a graphic already at 0.3 holds that until t2 passes
        // 0.7.
        g->color.a = std::min(g->color.a, 1.0f - std::min(t2, 1.0f));
    }
    if (t2 >= 1.0f) {
        engine::Node::Destroy(node());
    }
}
