#pragma once
// One paintable block of the scene and the scene-side state of one picture layer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/coloring/SvgHead.h"

class CShowOne;

// The mesh's second uv set (uv1) carries the painted flag: kUv1Components floats per vertex,
// the flag in component kPaintedChannel (w).
inline constexpr int kPaintedUvSet = 1;
inline constexpr std::size_t kUv1Components = 4;
inline constexpr std::size_t kPaintedChannel = 3;
inline constexpr float kFlagPainted = 1.0f;    // the block shows its colour
inline constexpr float kFlagUnpainted = 0.0f;  // the block shows the base image

// The painted flag of vertex `v` in a uv1 array (or a span of it starting at a block's first
// vertex, with v counted from there).
inline float& PaintedFlag(std::span<float> uv1, std::size_t v) {
    return uv1[v * kUv1Components + kPaintedChannel];
}

// Scene objects of one block layer. The reader's layer record stays as read; what the scene
// adds to it lives here, next to it.
struct SvgHeadInfoScene {
    static constexpr int kTxtLevels = 8;

    SvgHeadInfo* info = nullptr;
    engine::Ref<engine::Node> layerObj;  // "paint_" + layer name
    engine::Ref<engine::Node> objShow;   // the layer mesh object
    std::shared_ptr<engine::Mesh> meshShow;
    std::shared_ptr<engine::Material> meshMat;
    std::vector<engine::Ref<engine::Node>> objTxt;       // per label level
    std::vector<std::shared_ptr<engine::Mesh>> meshTxt;  // per label level
    // The label meshes' index lists as painted; changed ones are sent once at the frame's end.
    std::vector<std::vector<std::uint32_t>> txtIndices;
    std::vector<bool> txtDirty;
    std::vector<float> uv1;  // kUv1Components floats per vertex; see PaintedFlag
    // The colour-blind aid's patterns over the unpainted blocks, while it is on: drawn from
    // the layer's geometry and from uv1 as the layer mesh is.
    engine::Ref<engine::Node> objPattern;
    std::shared_ptr<engine::Mesh> meshPattern;
    int drawNum = 0;
};

struct paintData {
    int no = 0;
    int verticeBegin = 0;
    int verticeCount = 0;
    int indiceBegin = 0;
    int indiceCount = 0;
    int txtWhich = -1;
    int indiceBeginTxt = 0;
    int indiceCountTxt = 0;
    engine::Vector3 txtPostion;
    int group = -1;
    PictureColor color;
    bool beShow = false;
    std::string groupkey;
    SvgHeadInfoScene* hinfo = nullptr;
    engine::Ref<engine::Node> mcollider;  // the piece object: its triangles answer long presses
    engine::Ref<engine::MeshRenderer> mrender;
    engine::Ref<CShowOne> showone;
    bool showing = false;
    // Where the piece's effect, its handle's liveness record and its object were put: a tap
    // paints block after block, and fetching the next ones' memory early overlaps the waits.
    // Only ever handed to the prefetch, never read through (they may be gone).
    std::array<const void*, 3> pieceMemory{};
};
