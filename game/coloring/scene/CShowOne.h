#pragma once
// The fill effect of one piece: once started, the piece's material dissolves over about a
// quarter second, then the piece object, its mesh and material are let go.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class CShowOne : public engine::Component {
public:
    CShowOne();

    void InitShowOne(std::shared_ptr<engine::Material> m, std::shared_ptr<engine::Mesh> me, int g);
    // Enables the effect and starts the dissolve from now, spreading from `dissolveOffset` (the
    // offset of the material's `_DissolveSrc`).
    void StartShow(engine::Vector2 dissolveOffset);
    // Destroys the piece object and drops its material and mesh.
    void Clear();

    std::shared_ptr<engine::Material> mat;
    std::shared_ptr<engine::Mesh> mesh;
    int group = -1;
    float begintime = 0.0f;
    int stat = 0;  // 0 idle, 1 dissolving

protected:
    void Update() override;
    void OnDisable() override;

private:
    void ApplyOffset();

    // An idle piece shows whole whatever its offset, so a start leaves the offset to the first
    // update: a tap painting a thousand blocks does not visit a thousand materials.
    engine::Vector2 m_dissolveOffset;
    bool m_offsetPending = false;
};
