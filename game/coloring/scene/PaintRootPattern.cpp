// The colour-blind aid in the picture scene: one overlay per layer that draws each unpainted
// block's colour pattern. It shares the layer's geometry and painted flags, so painting a
// block clears its pattern in the same upload that shows its colour.
#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "game/coloring/scene/BlockPattern.h"
#include "game/coloring/scene/PaintMaterials.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/coloring/scene/PaintRootBuildParts.h"

namespace {

// In the layer object: over the pieces (see kPieceZ), under the labels.
constexpr float kPatternZ = -0.0025f;
// Pattern tiles across the longer side of the picture.
constexpr float kTilesAcross = 28.0f;

// The vertex colour that picks a pattern's tile (red, at the middle of its share).
engine::Color KindColour(block_pattern::Kind kind) {
    const float k = static_cast<float>(kind);
    return {(k + 0.5f) / static_cast<float>(block_pattern::kKinds), 0, 0, 1};
}

}  // namespace

void PaintRoot::ShowPatterns(bool on) {
    std::size_t first = 0;  // the layer's first block record
    for (SvgHeadInfoScene& scene : m_layers) {
        DropPatternMesh(scene);
        if (on && !justShow) {
            BuildPatternMesh(scene, first);
        }
        first += static_cast<std::size_t>(std::max(0, scene.info->allNum));
    }
}

void PaintRoot::BuildPatternMesh(SvgHeadInfoScene& scene, std::size_t firstRecord) {
    engine::Node* layerObj = scene.layerObj.Get();
    if (!layerObj || !svgHead) {
        return;
    }
    const SvgHeadInfo& info = *scene.info;
    const std::size_t vcount = info.verticesV3.size();
    std::vector<engine::Color> colours(vcount, KindColour(block_pattern::ForGroup(0)));
    const auto blocks = static_cast<std::size_t>(std::max(0, info.allNum));
    for (std::size_t i = 0; i < blocks && firstRecord + i < paintDictByNo.size(); ++i) {
        const paintData& block = paintDictByNo[firstRecord + i];
        const auto begin = std::min(vcount, static_cast<std::size_t>(block.verticeBegin));
        const auto end =
            std::min(vcount, begin + static_cast<std::size_t>(std::max(0, block.verticeCount)));
        std::fill(colours.begin() + static_cast<std::ptrdiff_t>(begin),
                  colours.begin() + static_cast<std::ptrdiff_t>(end),
                  KindColour(block_pattern::ForGroup(block.group)));
    }
    auto mesh = std::make_shared<engine::Mesh>();
    paint_build::ShareLayerGeometry(*mesh, scene, svgHead);
    mesh->SetColors(std::move(colours));

    // Square tiles whatever the picture's aspect.
    const engine::Vector2 svg = svgHead->svgSize;
    const float side = std::max(svg.x, svg.y);
    auto mat = PaintMaterials::Pattern();
    if (side > 0) {
        // Picture uvs run from 0 to 1 across each side.
        mat->SetTextureScale("_MainTex",
                             {kTilesAcross * svg.x / side, kTilesAcross * svg.y / side});
    }
    engine::Node* node = engine::Node::Create("pattern", layerObj);
    node->SetLocalPosition({0, 0, kPatternZ});
    // The picture camera's class, not the snapshot camera's: snapshots show the picture only.
    node->SetLayer(PaintMaterials::kLayerNeonBlock);
    paint_build::AddRenderer(node, mesh, mat, PaintMaterials::kOrderPattern);
    scene.objPattern = node;
    scene.meshPattern = mesh;
}

void PaintRoot::DropPatternMesh(SvgHeadInfoScene& scene) {
    if (scene.meshPattern) {
        // Emptied, it no longer draws from the scene's flags while its object waits to go.
        scene.meshPattern->ReleaseBuffers();
        scene.meshPattern.reset();
    }
    if (engine::Node* node = scene.objPattern.Get()) {
        engine::Node::Destroy(node);
    }
    scene.objPattern.Reset();
}
