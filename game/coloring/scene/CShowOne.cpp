#include "game/coloring/scene/CShowOne.h"

#include <string>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace {
// The dissolve grows as kDissolveRate * t^2 (t in seconds) and the piece goes once it passes
// kDissolveDone, a little past fully dissolved (about 0.23 s).
constexpr float kDissolveRate = 20.0f;
constexpr float kDissolveDone = 1.1f;
}  // namespace

CShowOne::CShowOne() {
    // Idle effects stay out of the frame's update list until a block is painted.
    SetEnabled(false);
}

void CShowOne::InitShowOne(std::shared_ptr<engine::Material> m, std::shared_ptr<engine::Mesh> me,
                           int g) {
    mat = std::move(m);
    mesh = std::move(me);
    group = g;
}

void CShowOne::StartShow(engine::Vector2 dissolveOffset) {
    m_dissolveOffset = dissolveOffset;
    m_offsetPending = true;
    if (stat == 1) {
        ApplyOffset();  // already dissolving: the new spread shows from the next frame on
    }
    SetEnabled(true);
    begintime = static_cast<float>(engine::Time::Current().time);
    stat = 1;
}

void CShowOne::Clear() {
    mat.reset();
    mesh.reset();
    if (node()) {
        engine::Node::Destroy(node());
    }
}

void CShowOne::Update() {
    if (stat != 1) {
        return;
    }
    const float t = static_cast<float>(engine::Time::Current().time) - begintime;
    const float grow = kDissolveRate * t * t;
    ApplyOffset();
    if (mat) {
        mat->SetFloat("_Amount", 1.0f - grow);
    }
    if (grow > kDissolveDone) {
        stat = 0;
        Clear();
    }
}

void CShowOne::ApplyOffset() {
    if (!m_offsetPending) {
        return;
    }
    m_offsetPending = false;
    if (mat) {
        static const std::string kDissolveSrc = "_DissolveSrc";
        mat->SetTextureOffset(kDissolveSrc, m_dissolveOffset);
    }
}

void CShowOne::OnDisable() {
    stat = 0;
}
