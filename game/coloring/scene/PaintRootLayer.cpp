// One block layer of PaintRoot's scene: its object, block records, groups, pieces to come,
// layer mesh and number labels.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "game/catalogue/MainItemData.h"
#include "game/coloring/scene/LabelTint.h"
#include "game/coloring/scene/PaintMaterials.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/coloring/scene/PaintRootBuildParts.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"

using engine::Vector2;
using engine::Vector3;

namespace {

engine::Color ToColor(const PictureColor& c) {
    return {c.r, c.g, c.b, c.a};
}

// A label vertex's colour: rgb the ink it takes, alpha how far it replaces the digit strip's
// own ink (paint_label.frag); plain labels keep the strip's ink.
engine::Color LabelColor(const PictureColor& target, bool tinted) {
    if (!tinted) {
        return {1, 1, 1, 0};
    }
    const engine::Color ink = label_tint::Tint(ToColor(target));
    return {ink.r, ink.g, ink.b, 1};
}

using paint_build::AddRenderer;
using paint_build::kSvgToPicture;

constexpr int kLevels = SvgHeadInfoScene::kTxtLevels;

// z of a layer's mesh and of its labels in the layer object (see kBackQuadZ in
// PaintRootBuild.cpp for the planes behind them).
constexpr float kLayerMeshZ = 0.001f;
constexpr float kLabelZ = -0.003f;
// A layer of this many vertices or more is past what 16-bit indices reach (only reported).
constexpr std::size_t kVertexWarnCount = 65535;
// A label box kLabelBoxHeightRef high gets digits of size kLabelDigitSizeRef; other heights in
// proportion.
constexpr float kLabelDigitSizeRef = 0.01f;
constexpr float kLabelBoxHeightRef = 0.025f;
// Label quads sit on v 1..2 of the digit strip, which wraps back into it (paint_label.frag).
constexpr float kDigitUvRowShift = 1.0f;

// Refuses negative block sizes, blocks past the layer's geometry and indices outside it.
void CheckLayerGeometry(const SvgHeadInfo& hinfo) {
    const std::size_t vcount = hinfo.verticesV3.size();
    std::size_t vsum = 0;
    std::size_t isum = 0;
    for (int i = 0; i < hinfo.allNum; ++i) {
        const int nv = hinfo.blockVertices[static_cast<std::size_t>(i)];
        const int ni = hinfo.blockIndices[static_cast<std::size_t>(i)];
        if (nv < 0 || ni < 0) {
            throw std::invalid_argument("negative block size in layer " + hinfo.headName);
        }
        vsum += static_cast<std::size_t>(nv);
        isum += static_cast<std::size_t>(ni);
    }
    if (vsum > vcount || isum > hinfo.indicesInt.size() || hinfo.uvs.size() < vcount) {
        throw std::invalid_argument("blocks of layer " + hinfo.headName +
                                    " reach past its geometry");
    }
    for (const int index : hinfo.indicesInt) {
        if (index < 0 || static_cast<std::size_t>(index) >= vcount) {
            throw std::invalid_argument("layer " + hinfo.headName + " has an index outside its " +
                                        "vertices");
        }
    }
}

// Per-vertex colours of a checked layer, written over the whole of `colors`: each block's
// vertices take its colour, the rest stay white.
void FillVertexColors(const SvgHeadInfo& hinfo, std::vector<engine::Color>& colors) {
    const std::size_t vcount = hinfo.verticesV3.size();
    // Cleared, the kept buffer's capacity takes the whole layer in one pass of writes.
    colors.clear();
    colors.reserve(vcount);
    for (int i = 0; i < hinfo.allNum; ++i) {
        const auto nv = static_cast<std::size_t>(hinfo.blockVertices[static_cast<std::size_t>(i)]);
        colors.insert(colors.end(), nv, ToColor(hinfo.blockColor[static_cast<std::size_t>(i)]));
    }
    colors.insert(colors.end(), vcount - colors.size(), engine::Color{1, 1, 1, 1});
}

}  // namespace

// One layer's label meshes, one per label level, while its blocks are added: positions,
// colours, texture coordinates (two floats a vertex) and indices are the kept buffers of each
// level's mesh.
struct PaintRoot::LabelBuffers {
    std::array<engine::Mesh::Buffers, kLevels>& meshes;
    std::array<int, kLevels> count{};
};

// Neighbouring blocks mostly share a colour: its key and lists are looked up once per run.
struct PaintRoot::KeyRun {
    bool valid = false;
    PictureColor color;
    const std::string* key = nullptr;
    GroupInfo* group = nullptr;
    std::vector<paintData*>* all = nullptr;
    std::deque<paintData*>* pending = nullptr;
};

void PaintRoot::CreateOneObjects(SvgHeadInfo& hinfo, SvgHead& head, engine::Node* root) {
    CheckLayerRecords(hinfo);
    CheckLayerGeometry(hinfo);
    // The buffers the layer in the same place of the previous picture left behind; what this
    // layer does not take stays there.
    const std::size_t layerIndex = m_layers.size();
    if (m_spareBuffers.size() <= layerIndex) {
        m_spareBuffers.resize(layerIndex + 1);
    }
    LayerBuffers& kept = m_spareBuffers[layerIndex];
    m_layers.emplace_back();
    SvgHeadInfoScene& scene = m_layers.back();
    scene.info = &hinfo;
    scene.uv1 = std::move(kept.uv1);
    engine::Node* layerObj = CreateLayerObject(scene, head, root);
    FillVertexColors(hinfo, kept.mesh.colors);
    InitPaintedFlags(scene);
    const std::size_t firstRecord = paintDictByNo.size();
    AddBlockRecords(hinfo, head, scene);
    BuildLayerMesh(scene, kept.mesh, layerObj);
    if (justShow) {
        return;
    }
    LabelBuffers labels{kept.labels};
    AddLabels(hinfo, firstRecord, labels);
    BuildLabelMeshes(scene, labels, kept.txtIndices, layerObj);
    if (PlayerDataMgr::Instance().IsPatternAid()) {
        BuildPatternMesh(scene, firstRecord);
    }
}

void PaintRoot::CheckLayerRecords(const SvgHeadInfo& hinfo) const {
    const int blocks = hinfo.allNum;
    if (blocks < 0 || hinfo.blockColor.size() < static_cast<std::size_t>(blocks) ||
        hinfo.blockVertices.size() < static_cast<std::size_t>(blocks) ||
        hinfo.blockIndices.size() < static_cast<std::size_t>(blocks) ||
        (!justShow && (hinfo.txtPos.size() < static_cast<std::size_t>(blocks) ||
                       hinfo.txtSize.size() < static_cast<std::size_t>(blocks)))) {
        throw std::invalid_argument("layer " + hinfo.headName + " has fewer block records than " +
                                    std::to_string(blocks));
    }
    if (hinfo.verticesV3.size() >= kVertexWarnCount) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "顶点数超过64k,图层名称" + hinfo.headName);
    }
}

// The layer's object under the picture root, scaled from picture units to the world size.
engine::Node* PaintRoot::CreateLayerObject(SvgHeadInfoScene& scene, const SvgHead& head,
                                           engine::Node* root) {
    const float w = head.svgSize.x * kSvgToPicture;
    const float h = head.svgSize.y * kSvgToPicture;
    const float s = sizeBase.x / w;
    engine::Node* layerObj = engine::Node::Create("paint_" + scene.info->headName, root);
    layerObj->SetLocalPosition({-0.5f * w * s, -0.5f * h * s, 0});
    layerObj->SetLocalScale({s, s, s});
    scene.layerObj = layerObj;
    return layerObj;
}

// Every vertex starts painted in the highlight mode and unpainted otherwise (the other
// components are kFlagPainted).
void PaintRoot::InitPaintedFlags(SvgHeadInfoScene& scene) const {
    const bool hight = CurItemData && CurItemData->hight();
    const std::size_t vcount = scene.info->verticesV3.size();
    const float flag = hight ? kFlagPainted : kFlagUnpainted;
    // A stretch of vertices' worth of flags, appended as often as needed: one pass of writes
    // into the cleared kept buffer.
    constexpr std::size_t kStretch = 256;
    std::array<float, kStretch * kUv1Components> stretch;
    for (std::size_t v = 0; v < kStretch; ++v) {
        static_assert(kUv1Components == 4 && kPaintedChannel == 3);
        stretch[v * kUv1Components + 0] = kFlagPainted;
        stretch[v * kUv1Components + 1] = kFlagPainted;
        stretch[v * kUv1Components + 2] = kFlagPainted;
        stretch[v * kUv1Components + 3] = flag;
    }
    scene.uv1.clear();
    scene.uv1.reserve(vcount * kUv1Components);
    for (std::size_t v = 0; v < vcount; v += kStretch) {
        const std::size_t n = std::min(kStretch, vcount - v) * kUv1Components;
        scene.uv1.insert(scene.uv1.end(), stretch.begin(),
                         stretch.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

// One record per block, in block order: its colour group, its share of the layer's geometry;
// a recorded block shows painted, any other waits for its piece (and gets its label in
// AddLabels).
void PaintRoot::AddBlockRecords(SvgHeadInfo& hinfo, SvgHead& head, SvgHeadInfoScene& scene) {
    const int blocks = hinfo.allNum;
    std::size_t vBegin = 0;
    std::size_t iBegin = 0;
    KeyRun run;
    for (int i = 0; i < blocks; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        const PictureColor color = hinfo.blockColor[ui];
        if (!run.valid || !(run.color == color)) {
            run = LookUpKeyRun(color);
        }
        GroupInfo& group = *run.group;
        ++group.num;

        paintDictByNo.emplace_back();
        paintData& block = paintDictByNo.back();
        block.no = head.bCountTemp + i;
        block.hinfo = &scene;
        block.group = group.groupId;
        block.color = color;
        block.groupkey = *run.key;
        block.verticeBegin = static_cast<int>(vBegin);
        block.verticeCount = hinfo.blockVertices[ui];
        block.indiceBegin = static_cast<int>(iBegin);
        block.indiceCount = hinfo.blockIndices[ui];
        vBegin += static_cast<std::size_t>(block.verticeCount);
        iBegin += static_cast<std::size_t>(block.indiceCount);
        run.all->push_back(&block);

        if (std::binary_search(m_recordSorted.begin(), m_recordSorted.end(), block.no)) {
            ShowRecordedBlock(block, scene, group);
            continue;
        }
        QueuePiece(block, run);
    }
    head.bCountTemp += blocks;
    hinfo.drawNum = scene.drawNum;
}

// The group of a colour (made on its first block) and its lists.
PaintRoot::KeyRun PaintRoot::LookUpKeyRun(const PictureColor& color) {
    auto [git, isNew] = dictGroupInfo.try_emplace(ColorKeyOf(color));
    GroupInfo& g = git->second;
    if (isNew) {
        g.groupId = static_cast<int>(dictGroupInfo.size()) - 1;
        g.colorKey = git->first;
        g.color = color;
    }
    KeyRun run{true, color, &git->first, &g, &paintDict[git->first], nullptr};
    if (auto lit = loadPaintDict.find(git->first); lit != loadPaintDict.end()) {
        run.pending = &lit->second;
    }
    return run;
}

// A block the saved record has as painted: counted and shown painted, no piece, no label.
void PaintRoot::ShowRecordedBlock(paintData& block, SvgHeadInfoScene& scene, GroupInfo& group) {
    ++group.drawnum;
    ++scene.drawNum;
    block.beShow = true;
    const std::span<float> uv1 = scene.uv1;
    for (int v = 0; v < block.verticeCount; ++v) {
        PaintedFlag(uv1, static_cast<std::size_t>(block.verticeBegin + v)) = kFlagPainted;
    }
}

// Queues the block for the piece routine; a colour's first queued block queues its key.
void PaintRoot::QueuePiece(paintData& block, KeyRun& run) {
    if (!run.pending) {
        auto [lit, keyNew] = loadPaintDict.try_emplace(*run.key);
        if (keyNew) {
            loadPiece.push_back(*run.key);
        }
        run.pending = &lit->second;
    }
    run.pending->push_back(&block);
}

// The layer's geometry and flags are shared (see ShareLayerGeometry; KeepLayerBuffers releases
// the mesh before the flags move); the colours are moved in from the kept buffers.
void PaintRoot::BuildLayerMesh(SvgHeadInfoScene& scene, engine::Mesh::Buffers& buffers,
                               engine::Node* layerObj) {
    auto mesh = std::make_shared<engine::Mesh>();
    paint_build::ShareLayerGeometry(*mesh, scene, svgHead);
    mesh->SetColors(std::move(buffers.colors));
    std::shared_ptr<engine::Material> base = GetBlockMat(true, 0);
    auto mat = base ? std::make_shared<engine::Material>(*base) : PaintMaterials::Block();
    mat->SetColor("_Color", engine::Color{1, 1, 1, 1});
    mat->SetTexture("_Emission", theTexture);
    engine::Node* meshObj = engine::Node::Create("mesh", layerObj);
    meshObj->SetLocalPosition({0, 0, kLayerMeshZ});
    meshObj->SetLayer(PaintMaterials::kLayerNeon);
    AddRenderer(meshObj, mesh, mat, PaintMaterials::kOrderLayer);
    scene.objShow = meshObj;
    scene.meshShow = mesh;
    scene.meshMat = mat;
}

// One label object per level, hidden until CheckSizeText shows the levels the zoom allows.
void PaintRoot::BuildLabelMeshes(SvgHeadInfoScene& scene, LabelBuffers& labels,
                                 std::array<std::vector<std::uint32_t>, kLevels>& txtIndices,
                                 engine::Node* layerObj) {
    scene.objTxt.reserve(kLevels);
    scene.meshTxt.reserve(kLevels);
    scene.txtIndices.reserve(kLevels);
    for (int k = 0; k < kLevels; ++k) {
        const auto uk = static_cast<std::size_t>(k);
        engine::Mesh::Buffers& level = labels.meshes[uk];
        engine::Node* txt = engine::Node::Create("txt" + std::to_string(k), layerObj);
        txt->SetLocalPosition({0, 0, kLabelZ});
        txt->SetLayer(PaintMaterials::kLayerNeonBlock);
        txt->SetActive(false);
        auto tmesh = std::make_shared<engine::Mesh>();
        // The painted labels' copy of the index list, changed by painting and sent at the
        // frame's end.
        std::vector<std::uint32_t>& painted = txtIndices[uk];
        painted.assign(level.indices.begin(), level.indices.end());
        tmesh->SetVertices(std::move(level.positions));
        tmesh->SetColors(std::move(level.colors));
        tmesh->SetUVs(0, 2, std::move(level.uv[0]));
        tmesh->SetTriangles(std::move(level.indices));
        AddRenderer(txt, tmesh, matNeonTxt ? matNeonTxt : PaintMaterials::Label(),
                    PaintMaterials::kOrderLabel);
        scene.objTxt.push_back(txt);
        scene.meshTxt.push_back(tmesh);
        scene.txtIndices.push_back(std::move(painted));
    }
    scene.txtDirty.assign(kLevels, false);
}

void PaintRoot::TintLabels(bool on) {
    std::size_t first = 0;  // the layer's first block record
    for (SvgHeadInfoScene& scene : m_layers) {
        const SvgHeadInfo& info = *scene.info;
        std::vector<std::vector<engine::Color>> colors(scene.meshTxt.size());
        for (std::size_t k = 0; k < colors.size(); ++k) {
            colors[k].assign(scene.meshTxt[k]->vertexCount(), LabelColor({}, false));
        }
        const auto count = static_cast<std::size_t>(info.allNum);
        for (std::size_t i = 0; i < count && first + i < paintDictByNo.size(); ++i) {
            const paintData& block = paintDictByNo[first + i];
            if (block.txtWhich < 0 || static_cast<std::size_t>(block.txtWhich) >= colors.size()) {
                continue;
            }
            // Four vertices for every six indices of a digit, in the order AddLabel wrote them.
            std::vector<engine::Color>& level = colors[static_cast<std::size_t>(block.txtWhich)];
            const std::size_t vertsPerDigit = quadVertices.size();
            const std::size_t indicesPerDigit = quadTrangles.size();
            const auto begin =
                static_cast<std::size_t>(block.indiceBeginTxt) / indicesPerDigit * vertsPerDigit;
            const auto end =
                std::min(level.size(), begin + static_cast<std::size_t>(block.indiceCountTxt) /
                                                   indicesPerDigit * vertsPerDigit);
            std::fill(level.begin() + static_cast<std::ptrdiff_t>(std::min(begin, end)),
                      level.begin() + static_cast<std::ptrdiff_t>(end),
                      LabelColor(info.blockColor[i], on));
        }
        for (std::size_t k = 0; k < colors.size(); ++k) {
            scene.meshTxt[k]->SetColors(std::move(colors[k]));
        }
        first += count;
    }
}

// The labels of the layer's blocks still to paint, in block order within each level. A first
// pass counts each level's digits so that every level's buffers are sized once.
void PaintRoot::AddLabels(const SvgHeadInfo& info, std::size_t firstRecord, LabelBuffers& labels) {
    constexpr std::size_t kVerticesPerDigit = quadVertices.size();
    constexpr std::size_t kIndicesPerDigit = quadTrangles.size();
    const std::span<paintData> blocks =
        std::span(paintDictByNo).subspan(firstRecord, static_cast<std::size_t>(info.allNum));
    std::array<std::size_t, kLevels> digits{};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].beShow) {
            continue;
        }
        const int k = GetTxtLevel(info.txtSize[i].y);
        if (k < 0) {
            throw std::invalid_argument("block " + std::to_string(blocks[i].no) +
                                        " has a label box of negative height");
        }
        digits[static_cast<std::size_t>(k)] += std::to_string(blocks[i].group + 1).size();
    }
    for (std::size_t k = 0; k < digits.size(); ++k) {
        engine::Mesh::Buffers& level = labels.meshes[k];
        level.positions.clear();
        level.positions.reserve(digits[k] * kVerticesPerDigit);
        level.uv[0].clear();
        level.uv[0].reserve(digits[k] * kVerticesPerDigit * 2);
        level.colors.clear();
        level.colors.reserve(digits[k] * kVerticesPerDigit);
        level.indices.clear();
        level.indices.reserve(digits[k] * kIndicesPerDigit);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i].beShow) {
            AddLabel(blocks[i], info, static_cast<int>(i), labels);
        }
    }
}

void PaintRoot::AddLabel(paintData& block, const SvgHeadInfo& info, int blockIndex,
                         LabelBuffers& labels) {
    constexpr int kIndicesPerDigit = static_cast<int>(quadTrangles.size());
    const auto ui = static_cast<std::size_t>(blockIndex);
    const float h = info.txtSize[ui].y;
    const float d = h * kLabelDigitSizeRef / kLabelBoxHeightRef;
    const int k = GetTxtLevel(h);
    const auto uk = static_cast<std::size_t>(k);
    engine::Mesh::Buffers& level = labels.meshes[uk];
    const std::string text = std::to_string(block.group + 1);
    const int n = static_cast<int>(text.size());
    block.txtWhich = k;
    block.indiceBeginTxt = labels.count[uk];
    block.indiceCountTxt = kIndicesPerDigit * n;
    labels.count[uk] += kIndicesPerDigit * n;
    block.txtPostion = info.txtPos[ui];

    const std::vector<float> offsets = LabelDigitOffsets(text, d);
    const engine::Color color =
        LabelColor(info.blockColor[ui], PlayerDataMgr::Instance().IsTintLabels());
    level.colors.insert(level.colors.end(), quadVertices.size() * text.size(), color);
    for (int c = 0; c < n; ++c) {
        const int digit = text[static_cast<std::size_t>(c)] - '0';
        const auto base = static_cast<std::uint32_t>(level.positions.size());
        for (std::size_t q = 0; q < quadVertices.size(); ++q) {
            level.positions.push_back(quadVertices[q] * d + block.txtPostion +
                                      Vector3{offsets[static_cast<std::size_t>(c)], 0, 0});
            const Vector2 uv =
                quadUVs[q] + Vector2{kDigitUvWidth * static_cast<float>(digit), kDigitUvRowShift};
            level.uv[0].push_back(uv.x);
            level.uv[0].push_back(uv.y);
        }
        for (int t : quadTrangles) {
            level.indices.push_back(base + static_cast<std::uint32_t>(t));
        }
    }
}
