#pragma once
// What the files of the scene build share: the picture's unit, how an object gets the
// renderer of its mesh, and how a mesh draws a layer's geometry.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "game/coloring/scene/paintData.h"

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

// The layer's positions, uv0 and indices drawn from the read picture itself (which `owner`
// keeps alive), and its painted flags from the scene's own copy, which painting writes once for
// every mesh that shares it; the flags stay where they are until the mesh is released.
inline void ShareLayerGeometry(engine::Mesh& mesh, const SvgHeadInfoScene& scene,
                               const std::shared_ptr<const void>& owner) {
    const SvgHeadInfo& info = *scene.info;
    mesh.ShareVertices(info.verticesV3, owner);
    // Every index was checked to lie inside the layer, so the list is taken as unsigned as it
    // stands.
    mesh.ShareTriangles(
        std::span<const std::uint32_t>(
            reinterpret_cast<const std::uint32_t*>(info.indicesInt.data()), info.indicesInt.size()),
        owner);
    mesh.ShareUVs(0, info.uvs, owner);
    mesh.ShareUVs(kPaintedUvSet, static_cast<int>(kUv1Components), scene.uv1);
}

}  // namespace paint_build
