// Scene build and teardown of PaintRoot: layer meshes, labels, groups, block records, pieces.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "game/catalogue/MainItemData.h"
#include "game/catalogue/UiMainDataMgr.h"
#include "game/coloring/scene/CSaveImage.h"
#include "game/coloring/scene/CShowOne.h"
#include "game/coloring/scene/PaintMaterials.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"

using engine::Vector2;
using engine::Vector3;

namespace {

engine::Color ToColor(const PictureColor& c) {
    return {c.r, c.g, c.b, c.a};
}

engine::MeshRenderer* AddRenderer(engine::Node* node, std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> mat, int order) {
    auto* r = node->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(mat));
    r->sortingOrder = order;
    return r;
}

constexpr int kLevels = SvgHeadInfoScene::kTxtLevels;

// Picture units per pixel of the picture's svg size.
constexpr float kSvgToPicture = 0.01f;
// z of the scene's planes in their parents. Draw order is the renderers' sortingOrder; the
// gaps keep the planes apart for the cameras.
constexpr float kBackQuadZ = 0.006f;
constexpr float kLineQuadZ = 0.005f;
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
// The piece routine builds about this many pieces a frame.
constexpr int kPiecesPerFrame = 100;
// matNeonPaint holds the two piece looks: the highlighted checker and the grey veil.
constexpr std::size_t kPieceLooks = 2;
constexpr std::size_t kPieceLookHighlight = 0;
constexpr std::size_t kPieceLookGrey = 1;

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

int PaintRoot::GetTxtLevel(float h) {
    for (std::size_t i = 0; i < txtLevelList.size(); ++i) {
        if (txtLevelList[i] <= h) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int PaintRoot::GetTxtSizeLevel(float sz) {
    for (std::size_t i = 0; i < txtShowSizeForLevel.size(); ++i) {
        if (txtShowSizeForLevel[i] >= sz) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

std::vector<float> PaintRoot::LabelDigitOffsets(const std::string& text, float d) {
    std::vector<float> out;
    const std::size_t n = text.size();
    float o = n > 1 ? -0.5f * d * static_cast<float>(n - 1) : 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            const Vector2 prev = txtNumOffset[static_cast<std::size_t>(text[i - 1] - '0')];
            const Vector2 cur = txtNumOffset[static_cast<std::size_t>(text[i] - '0')];
            o = o + d - d * (prev.y + cur.x);
        }
        out.push_back(o);
    }
    return out;
}

std::shared_ptr<engine::Material> PaintRoot::GetBlockMat(bool isPic, int num) const {
    const auto& list = isPic ? matNeonBlockMat : matNeonBlock;
    if (num < 0 || static_cast<std::size_t>(num) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(num)];
}

paintData* PaintRoot::FindBlock(int no) {
    if (no < 0 || static_cast<std::size_t>(no) >= paintDictByNo.size()) {
        return nullptr;
    }
    return &paintDictByNo[static_cast<std::size_t>(no)];
}

void PaintRoot::CallbackLoadXML(std::shared_ptr<SvgHead> head) {
    if (!head) {
        return;
    }
    svgHead = std::move(head);
    moveToTargetV3 = {};
    isShowPaint = true;
    svgHead->isPic = true;

    InitMainSVG(node(), *svgHead);

    CSaveImage* save = m_saveImage.Get();
    if (!save) {
        engine::Node* cam = engine::Node::Create("saveCamera", node());
        save = cam->AddComponent<CSaveImage>();
        m_saveImage = save;
    }
    engine::Node* root = neonRoot.Get();
    if (!root) {
        return;
    }
    save->InitImage(root, scaleSize, svgHead->svgSize);

    oldWantTo = root->localPosition();
    rectLeftTop = {-0.5f * sizeBase.x * scaleSize.x, 0.5f * sizeBase.y * scaleSize.y, 0};
    rectRightBottom = {0.5f * sizeBase.x * scaleSize.x, -0.5f * sizeBase.y * scaleSize.y, 0};
    v3LT = root->InverseTransformPoint(rectLeftTop);
    v3RB = root->InverseTransformPoint(rectRightBottom);

    paintGroup.clear();
    for (auto& [key, group] : dictGroupInfo) {
        paintGroup.push_back(&group);
    }
    std::sort(paintGroup.begin(), paintGroup.end(),
              [](const GroupInfo* a, const GroupInfo* b) { return a->groupId < b->groupId; });
    m_scanEnd.assign(paintGroup.size(), static_cast<std::size_t>(-1));
    OnSetMyCameraMask(true);
}

void PaintRoot::InitMainSVG(engine::Node* root, SvgHead& head) {
    engine::Node* pic = engine::Node::Create("paintRoot", root);
    pic->SetLocalPosition({0, 0, 0});
    pic->SetLocalScale({1, 1, 1});
    neonRoot = pic;

    const float w = head.svgSize.x * kSvgToPicture;
    const float h = head.svgSize.y * kSvgToPicture;
    if (!(w > 0) || !(h > 0)) {
        throw std::invalid_argument("picture without a size");
    }
    const Vector2 a{sizeBase.x / w, sizeBase.y / h};
    scaleSize = a.x < a.y ? Vector2{w / h, 1.0f} : Vector2{1.0f, h / w};

    if (!CurItemData || CurItemData->Prog() <= 0) {
        if (engine::Node* back = quadBack.create ? quadBack.create(pic) : nullptr) {
            back->SetLocalPosition({0, 0, kBackQuadZ});
            back->SetLocalScale(sizeBase);
            back->SetLayer(PaintMaterials::kLayerNeon);
        }
    }
    if (engine::Node* line = quadLineBack.create ? quadLineBack.create(pic) : nullptr) {
        line->SetLocalPosition({0, 0, kLineQuadZ});
        line->SetLocalScale(
            {kPictureWorldSize * scaleSize.x, kPictureWorldSize * scaleSize.y, 1.0f});
        line->SetLayer(PaintMaterials::kLayerNeon);
        backLineRender = line->GetComponent<engine::MeshRenderer>();
        if (backLineRender) {
            backLineRender->material().SetColor("_Color", engine::Color{1, 1, 1, 1});
            backLineRender->material().SetTexture("_Emission", theTexture);
        }
    }

    std::size_t blockTotal = 0;
    std::size_t triangleTotal = 0;
    std::size_t layerTotal = 0;
    for (const std::string& name : head.heads) {
        auto it = head.headsDict.find(name);
        if (it != head.headsDict.end() && !it->second.isLineNormal() &&
            !it->second.isDecoration()) {
            blockTotal += static_cast<std::size_t>(std::max(0, it->second.allNum));
            triangleTotal += it->second.indicesInt.size() / 3;
            ++layerTotal;
        }
    }
    // Records are referred to by address from the colour lists: reserve before filling.
    paintDictByNo.clear();
    paintDictByNo.reserve(blockTotal);
    m_layers.clear();
    m_layers.reserve(layerTotal);
    m_pieceIndex.Reset({0, 0}, {w, h}, triangleTotal);
    head.bCountTemp = 0;
    m_recordSorted = CurItemData ? CurItemData->Record() : std::vector<int>{};
    std::sort(m_recordSorted.begin(), m_recordSorted.end());

    for (const std::string& name : head.heads) {
        auto it = head.headsDict.find(name);
        if (it == head.headsDict.end() || it->second.isLineNormal() || it->second.isDecoration()) {
            continue;
        }
        CreateOneObjects(it->second, head, pic);
    }
}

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

void PaintRoot::BeginLoadPiece() {
    m_pieceRoutine = StartCoroutine(LoadPieceRoutine());
}

engine::Routine PaintRoot::LoadPieceRoutine() {
    co_await engine::WaitFrame{};
    if (loadPiece.empty()) {
        co_return;
    }
    co_await engine::WaitFrame{};
    int counter = 0;
    while (!loadPiece.empty()) {
        const std::string key = loadPiece.front();
        auto it = loadPaintDict.find(key);
        if (it == loadPaintDict.end()) {
            GameLog::Current().Error("程序逻辑问题,怎么不包含这个,查下:" + key);
            co_return;
        }
        const bool selected = key == neonNowGroup;
        while (!it->second.empty()) {
            if (counter < kPiecesPerFrame) {
                ++counter;
            } else {
                counter = 0;
                co_await engine::WaitFrame{};
            }
            paintData* block = it->second.front();
            it->second.pop_front();
            if (matNeonPaint.size() != kPieceLooks) {
                Tools::Debug(GlobalEnum::DebugColor::Red,
                             "阴影材质丢失 请检查 paintRoot.matNeonPaint 列表长度是否是 2");
                co_return;
            }
            BuildPiece(*block, selected);
        }
        loadPiece.erase(std::remove(loadPiece.begin(), loadPiece.end(), key), loadPiece.end());
        if (loadPiece.empty()) {
            co_return;
        }
        co_await engine::WaitFrame{};
    }
}

void PaintRoot::BuildPiece(paintData& block, bool selected) {
    if (block.beShow || block.mcollider || !block.hinfo || !block.hinfo->objShow) {
        return;
    }
    const SvgHeadInfo& info = *block.hinfo->info;
    engine::Node* piece =
        engine::Node::Create(std::to_string(block.no + 1), block.hinfo->objShow.Get());
    piece->SetLocalPosition({0, 0, kPieceZ});
    piece->SetLayer(selected ? PaintMaterials::kLayerNeonBlock : PaintMaterials::kLayerNeonOther);

    const auto vb = static_cast<std::size_t>(block.verticeBegin);
    const auto vc = static_cast<std::size_t>(block.verticeCount);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::span(info.verticesV3).subspan(vb, vc));
    mesh->SetColors(std::vector<engine::Color>(vc, engine::Color{1, 1, 1, 1}));
    mesh->SetUVs(0, std::span(info.uvs).subspan(vb, vc));
    std::vector<std::uint32_t> idx;
    idx.reserve(static_cast<std::size_t>(block.indiceCount));
    for (int i = 0; i < block.indiceCount; ++i) {
        const int v =
            info.indicesInt[static_cast<std::size_t>(block.indiceBegin + i)] - block.verticeBegin;
        idx.push_back(static_cast<std::uint32_t>(std::clamp(v, 0, static_cast<int>(vc) - 1)));
    }
    mesh->SetTriangles(idx);

    const bool highlight = PlayerDataMgr::Instance().IsHighlightState();
    const std::shared_ptr<engine::Material>& src =
        matNeonPaint[highlight ? kPieceLookHighlight : kPieceLookGrey];
    auto mat = src ? std::make_shared<engine::Material>(*src) : PaintMaterials::Piece(highlight);
    auto* renderer = AddRenderer(piece, mesh, mat, PaintMaterials::kOrderPiece);
    auto* effect = piece->AddComponent<CShowOne>();
    effect->InitShowOne(mat, mesh, block.group);
    block.mcollider = piece;
    block.mrender = renderer;
    block.showone = effect;
    m_pieceIndex.Add(block.no, info, block.indiceBegin, block.indiceCount);
}

void PaintRoot::showGroup(int no) {
    if (no == -1 || no == neonNow || no < 0 || static_cast<std::size_t>(no) >= paintGroup.size()) {
        return;
    }
    if (neonNow >= 0) {
        for (paintData* block : paintDict[neonNowGroup]) {
            if (block->showing) {
                block->showing = false;
                if (block->mcollider) {
                    block->mcollider->SetLayer(PaintMaterials::kLayerNeonOther);
                }
            }
        }
    }
    const std::string key = paintGroup[static_cast<std::size_t>(no)]->colorKey;
    for (paintData* block : paintDict[key]) {
        block->showing = true;
        if (block->mcollider) {
            block->mcollider->SetLayer(PaintMaterials::kLayerNeonBlock);
        }
    }
    neonNow = no;
    neonNowGroup = key;
    auto it = std::find(loadPiece.begin(), loadPiece.end(), key);
    if (it != loadPiece.end() && it != loadPiece.begin()) {
        loadPiece.erase(it);
        loadPiece.push_front(key);
    }
}

void PaintRoot::CheckSizeText(float sz) {
    const int limit = GetTxtSizeLevel(sz);
    for (SvgHeadInfoScene& layer : m_layers) {
        for (std::size_t k = 0; k < layer.objTxt.size(); ++k) {
            if (layer.objTxt[k]) {
                layer.objTxt[k]->SetActive(static_cast<int>(k) <= limit);
            }
        }
    }
}

void PaintRoot::OnSetMyCameraMask(bool isNeon) {
    if (!myCamera) {
        return;
    }
    std::uint32_t mask = myCamera->cullingMask;
    mask &= ~((1u << PaintMaterials::kLayerNeon) | (1u << PaintMaterials::kLayerNeonBlock) |
              (1u << PaintMaterials::kLayerNeonOther));
    mask |= 1u << PaintMaterials::kLayerNeonBlock;
    if (isNeon) {
        mask |= 1u << PaintMaterials::kLayerNeon;
    }
    myCamera->cullingMask = mask;
}

void PaintRoot::svgMeshReset() {
    for (SvgHeadInfoScene& layer : m_layers) {
        if (!layer.meshShow) {
            continue;
        }
        const std::size_t n = layer.meshShow->vertexCount();
        std::span<float> uv = layer.meshShow->EditUVs(kPaintedUvSet, 0, n);
        for (std::size_t v = 0; v < n; ++v) {
            PaintedFlag(uv, v) = kFlagUnpainted;
        }
    }
}

void PaintRoot::Clear() {
    CurItemData = nullptr;
    hinted = false;
    moveToTargetV3 = {};
    drawPaintNo = -1;
    neonNow = -1;
    neonNowGroup.clear();
    needMustSavePic = false;
    isShowPaint = false;
    scaleCenter = false;

    if (CSaveImage* save = m_saveImage.Get()) {
        save->QuitSaveImage();
    }
    StopAllCoroutines();
    m_pieceRoutine = {};
    theTexture.reset();

    for (paintData& block : paintDictByNo) {
        if (block.showone) {
            block.showone->Clear();
        }
        block.mrender.Reset();
        block.showone.Reset();
        block.mcollider.Reset();
    }
    for (SvgHeadInfoScene& layer : m_layers) {
        layer.meshMat.reset();
        layer.meshShow.reset();
        if (layer.objShow) {
            engine::Node::Destroy(layer.objShow.Get());
        }
        for (auto& txt : layer.objTxt) {
            if (txt) {
                engine::Node::Destroy(txt.Get());
            }
        }
        layer.objTxt.clear();
        layer.meshTxt.clear();
    }
    m_layers.clear();
    svgHead.reset();

    if (engine::Node* root = neonRoot.Get()) {
        if (CSaveImage* save = m_saveImage.Get()) {
            save->QuitImage();
        }
        engine::Node::Destroy(root);
        neonRoot.Reset();
    }
    backLineRender.Reset();
    paintDict.clear();
    paintDictByNo.clear();
    dictGroupInfo.clear();
    paintGroup.clear();
    loadPiece.clear();
    loadPaintDict.clear();
    m_scanEnd.clear();
    m_pieceIndex.Clear();
    if (CSaveImage* save = m_saveImage.Get()) {
        save->ClearTexture();
        if (save->svgCamera) {
            save->svgCamera->SetEnabled(false);
        }
    }
    UiMainDataMgr::Instance().SaveData();
    OnSetMyCameraMask(false);
}
