#pragma once
// What the two files of the scene build share: the picture's unit and how an object gets the
// renderer of its mesh.

#include <memory>
#include <utility>

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"

namespace paint_build {

// Picture units per pixel of the picture's svg size.
inline constexpr float kSvgToPicture = 0.01f;

inline engine::MeshRenderer* AddRenderer(engine::Node* node, std::shared_ptr<engine::Mesh> mesh,
                                         std::shared_ptr<engine::Material> mat, int order) {
    auto* r = node->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(mat));
    r->sortingOrder = order;
    return r;
}

}  // namespace paint_build
