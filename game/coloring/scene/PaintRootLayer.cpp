// One block layer of PaintRoot's scene: its object, block records, groups, pieces to come,
// layer mesh and number labels.
#include <stdexcept>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "game/catalogue/MainItemData.h"
#include "game/coloring/scene/PaintMaterials.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/coloring/scene/PaintRootBuildParts.h"
#include "game/framework/utils/Tools.h"

using engine::Vector2;
using engine::Vector3;

namespace {

engine::Color ToColor(const PictureColor& c) {
    return {c.r, c.g, c.b, c.a};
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

// Per-vertex colours of a layer: each block's vertices take its colour, the rest stay white.
// Refuses negative block sizes, blocks past the layer's geometry and indices outside it.
std::vector<engine::Color> VertexColors(const SvgHeadInfo& hinfo) {
    const std::size_t vcount = hinfo.verticesV3.size();
    std::vector<engine::Color> colors;
    colors.reserve(vcount);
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
        colors.resize(colors.size() + static_cast<std::size_t>(nv),
                      ToColor(hinfo.blockColor[static_cast<std::size_t>(i)]));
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
    colors.resize(vcount, engine::Color{1, 1, 1, 1});
    return colors;
}

}  // namespace

// One layer's label meshes, one per label level, while its blocks are added.
struct PaintRoot::LabelBuffers {
    std::array<std::vector<Vector3>, kLevels> verts;
    std::array<std::vector<std::uint32_t>, kLevels> tris;
    std::array<std::vector<Vector2>, kLevels> uvs;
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
    m_layers.emplace_back();
    SvgHeadInfoScene& scene = m_layers.back();
    scene.info = &hinfo;
    engine::Node* layerObj = CreateLayerObject(scene, head, root);
    const std::vector<engine::Color> colors = VertexColors(hinfo);
    InitPaintedFlags(scene);
    LabelBuffers labels;
    AddBlockRecords(hinfo, head, scene, labels);
    BuildLayerMesh(scene, colors, layerObj);
    if (justShow) {
        return;
    }
    BuildLabelMeshes(scene, labels, layerObj);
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

// Every vertex starts painted in the highlight mode and unpainted otherwise.
void PaintRoot::InitPaintedFlags(SvgHeadInfoScene& scene) const {
    const bool hight = CurItemData && CurItemData->hight();
    const std::size_t vcount = scene.info->verticesV3.size();
    scene.uv1.assign(vcount * kUv1Components, kFlagPainted);
    if (!hight) {
        const std::span<float> uv1 = scene.uv1;
        for (std::size_t v = 0; v < vcount; ++v) {
            PaintedFlag(uv1, v) = kFlagUnpainted;
        }
    }
}

// One record per block, in block order: its colour group, its share of the layer's geometry;
// a recorded block shows painted, any other waits for its piece and gets its label.
void PaintRoot::AddBlockRecords(SvgHeadInfo& hinfo, SvgHead& head, SvgHeadInfoScene& scene,
                                LabelBuffers& labels) {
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
        if (!justShow) {
            AddLabel(block, hinfo, i, labels.verts, labels.tris, labels.uvs, labels.count);
        }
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

void PaintRoot::BuildLayerMesh(SvgHeadInfoScene& scene, const std::vector<engine::Color>& colors,
                               engine::Node* layerObj) {
    const SvgHeadInfo& hinfo = *scene.info;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(hinfo.verticesV3);
    mesh->SetColors(colors);
    // Every index was checked to lie inside the layer, so the list is taken as unsigned as it
    // stands.
    mesh->SetTriangles(std::span<const std::uint32_t>(
        reinterpret_cast<const std::uint32_t*>(hinfo.indicesInt.data()), hinfo.indicesInt.size()));
    mesh->SetUVs(0, hinfo.uvs);
    mesh->SetUVs(kPaintedUvSet, static_cast<int>(kUv1Components), scene.uv1);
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
                                 engine::Node* layerObj) {
    for (int k = 0; k < kLevels; ++k) {
        const auto uk = static_cast<std::size_t>(k);
        engine::Node* txt = engine::Node::Create("txt" + std::to_string(k), layerObj);
        txt->SetLocalPosition({0, 0, kLabelZ});
        txt->SetLayer(PaintMaterials::kLayerNeonBlock);
        txt->SetActive(false);
        auto tmesh = std::make_shared<engine::Mesh>();
        tmesh->SetVertices(labels.verts[uk]);
        tmesh->SetColors(
            std::vector<engine::Color>(labels.verts[uk].size(), engine::Color{1, 1, 1, 1}));
        tmesh->SetUVs(0, labels.uvs[uk]);
        tmesh->SetTriangles(labels.tris[uk]);
        AddRenderer(txt, tmesh, matNeonTxt ? matNeonTxt : PaintMaterials::Label(),
                    PaintMaterials::kOrderLabel);
        scene.objTxt.push_back(txt);
        scene.meshTxt.push_back(tmesh);
        scene.txtIndices.push_back(std::move(labels.tris[uk]));
    }
    scene.txtDirty.assign(kLevels, false);
}

void PaintRoot::AddLabel(paintData& block, const SvgHeadInfo& info, int blockIndex,
                         std::array<std::vector<Vector3>, kLevels>& verts,
                         std::array<std::vector<std::uint32_t>, kLevels>& tris,
                         std::array<std::vector<Vector2>, kLevels>& uvs,
                         std::array<int, kLevels>& txtCount) {
    constexpr int kIndicesPerDigit = static_cast<int>(quadTrangles.size());
    const auto ui = static_cast<std::size_t>(blockIndex);
    const float h = info.txtSize[ui].y;
    const float d = h * kLabelDigitSizeRef / kLabelBoxHeightRef;
    const int k = GetTxtLevel(h);
    if (k < 0) {
        throw std::invalid_argument("block " + std::to_string(block.no) +
                                    " has a label box of negative height");
    }
    const auto uk = static_cast<std::size_t>(k);
    const std::string text = std::to_string(block.group + 1);
    const int n = static_cast<int>(text.size());
    block.txtWhich = k;
    block.indiceBeginTxt = txtCount[uk];
    block.indiceCountTxt = kIndicesPerDigit * n;
    txtCount[uk] += kIndicesPerDigit * n;
    block.txtPostion = info.txtPos[ui];

    const std::vector<float> offsets = LabelDigitOffsets(text, d);
    for (int c = 0; c < n; ++c) {
        const int digit = text[static_cast<std::size_t>(c)] - '0';
        const auto base = static_cast<std::uint32_t>(verts[uk].size());
        for (std::size_t q = 0; q < quadVertices.size(); ++q) {
            verts[uk].push_back(quadVertices[q] * d + block.txtPostion +
                                Vector3{offsets[static_cast<std::size_t>(c)], 0, 0});
            uvs[uk].push_back(quadUVs[q] +
                              Vector2{kDigitUvWidth * static_cast<float>(digit), kDigitUvRowShift});
        }
        for (int t : quadTrangles) {
            tris[uk].push_back(base + static_cast<std::uint32_t>(t));
        }
    }
}
