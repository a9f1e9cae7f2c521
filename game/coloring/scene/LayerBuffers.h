#pragma once
// The memory of one block layer's scene: PaintRoot keeps it across Clear and builds the next
// picture's layer in it, so a picture of hundreds of thousands of vertices neither asks the
// heap for tens of megabytes again nor touches fresh pages. Every build overwrites all of what
// it uses; only capacity carries over.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/coloring/scene/paintData.h"

struct LayerBuffers {
    static constexpr int kLevels = SvgHeadInfoScene::kTxtLevels;

    engine::Mesh::Buffers mesh;  // the layer mesh's own channels (colours, painted flags)
    std::vector<float> uv1;      // SvgHeadInfoScene::uv1
    std::array<engine::Mesh::Buffers, kLevels> labels;           // the label meshes' channels
    std::array<std::vector<std::uint32_t>, kLevels> txtIndices;  // SvgHeadInfoScene::txtIndices
};
