// Scene build and teardown of PaintRoot: the picture's layers, groups and pieces (one block
// layer is built in PaintRootLayer.cpp).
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
#include "game/coloring/scene/PaintRootBuildParts.h"
#include "game/coloring/scene/PictureFit.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using paint_build::AddRenderer;
using paint_build::kSvgToPicture;

// z of the back and line quads in the picture root. Draw order is the renderers'
// sortingOrder; the gaps keep the planes apart for the cameras.
constexpr float kBackQuadZ = 0.006f;
constexpr float kLineQuadZ = 0.005f;
// The piece routine builds about this many pieces a frame.
constexpr int kPiecesPerFrame = 100;
// matNeonPaint holds the two piece looks: the highlighted checker and the grey veil.
constexpr std::size_t kPieceLooks = 2;
// The list must be filled in this order: BuildPiece takes slot 0 when the player's highlight state
// is on and slot 1 otherwise.
constexpr std::size_t kPieceLookHighlight = 0;
constexpr std::size_t kPieceLookGrey = 1;

}  // namespace

// The limits fall from 0.3 to 0, so the first match is the largest limit that fits. A height of
// 0.07 fails 0.3, 0.2 and 0.1, passes 0.05 and gives level 3; anything from 0.3 up gives 0.
int PaintRoot::GetTxtLevel(float h) {
    for (std::size_t i = 0; i < txtLevelList.size(); ++i) {
        if (txtLevelList[i] <= h) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The limits rise, so the first match is the tightest one. A zoom of 3.5 passes over 1, 2 and 3,
// stops at 4 and gives level 3. kMaxZoom (15) already reaches the last entry, 100.
int PaintRoot::GetTxtSizeLevel(float sz) {
    for (std::size_t i = 0; i < txtShowSizeForLevel.size(); ++i) {
        if (txtShowSizeForLevel[i] >= sz) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// The text may hold decimal digits only, since each character indexes txtNumOffset directly. An
// empty text gives an empty list and a single digit gives just 0.
std::vector<float> PaintRoot::LabelDigitOffsets(const std::string& text, float d) {
    std::vector<float> out;
    const std::size_t n = text.size();
    float o = n > 1 ? -0.5f * d * static_cast<float>(n - 1) : 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            const Vector2 prev = txtNumOffset[static_cast<std::size_t>(text[i - 1] - '0')];
            const Vector2 cur = txtNumOffset[static_cast<std::size_t>(text[i] - '0')];
            // Digits move closer by the blank right side of the previous digit and the blank left
            // side of this one. For "12" with d = 1 the step is 1 - (0.275 + 0.1875) = 0.5375, so
            // the offsets are -0.5 and 0.0375.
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

// The pointer leads into paintDictByNo, so it must not be kept past Clear or the building of
// another picture; both empty that vector.
paintData* PaintRoot::FindBlock(int no) {
    if (no < 0 || static_cast<std::size_t>(no) >= paintDictByNo.size()) {
        return nullptr;
    }
    return &paintDictByNo[static_cast<std::size_t>(no)];
}

// The order matters: InitMainSVG sets neonRoot, scaleSize and pictureSize, which the snapshot
// camera, the view limits and the camera fit then read, and it comes before the groups are listed.
// A null head leaves the shown picture as it is.
void PaintRoot::CallbackLoadXML(std::shared_ptr<SvgHead> head) {
    if (!head) {
        return;
    }
    svgHead = std::move(head);
    moveToTargetV3 = {};
    isShowPaint = true;
    svgHead->isPic = true;

    InitMainSVG(node(), *svgHead);

    // The snapshot node hangs under this component's own node, not under the picture root, so it
    // outlives Clear and is made only once for all pictures.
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
    rectLeftTop = {-0.5f * pictureSize.x, 0.5f * pictureSize.y, 0};
    rectRightBottom = {0.5f * pictureSize.x, -0.5f * pictureSize.y, 0};
    // The limits' corners are world points; these are the same corners in the root's local space,
    // taken before any zoom or pan has moved it.
    v3LT = root->InverseTransformPoint(rectLeftTop);
    v3RB = root->InverseTransformPoint(rectRightBottom);
    // Every route that opens a picture starts it fitted the same way, from the screen size and
    // the picture known only now.
    if (myCamera && fitCamera) {
        PictureFit::Apply(*myCamera, pictureSize, root->position());
    }

    // The pointers stay valid while dictGroupInfo keeps its entries, because a map does not move
    // them. An index into this sorted list is the number showGroup takes.
    paintGroup.clear();
    for (auto& [key, group] : dictGroupInfo) {
        paintGroup.push_back(&group);
    }
    std::sort(paintGroup.begin(), paintGroup.end(),
              [](const GroupInfo* a, const GroupInfo* b) { return a->groupId < b->groupId; });
    // The largest possible index says nothing about any entry, so no block counts as painted
    // before its list has been looked through.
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
    // Written as a negated test so that NaN is refused as well as zero and negative sizes.
    // neonRoot already holds the new node at this point, so a later Clear can still destroy it.
    if (!(w > 0) || !(h > 0)) {
        throw std::invalid_argument("picture without a size");
    }
    const Vector2 a{sizeBase.x / w, sizeBase.y / h};
    // The shorter side becomes 1 and the longer one the aspect. A 2 by 1 picture gives scaleSize
    // {2, 1} and a pictureSize of 7.56 by 3.78; a 1 by 2 picture gives {1, 2} and 7.56 by 15.12.
    scaleSize = a.x < a.y ? Vector2{w / h, 1.0f} : Vector2{1.0f, h / w};
    // The layers are scaled by sizeBase.x / w whatever the aspect (CreateLayerObject); the quads
    // take the same rectangle so that the line art stays in register with the blocks.
    pictureSize = {sizeBase.x, sizeBase.x * h / w};

    // The back quad is made only for a picture without progress; once something is painted it is
    // left out. A template without a create function, or one that returns null, skips its quad
    // without stopping the build.
    if (!CurItemData || CurItemData->Prog() <= 0) {
        if (engine::Node* back = quadBack.create ? quadBack.create(pic) : nullptr) {
            back->SetLocalPosition({0, 0, kBackQuadZ});
            back->SetLocalScale({pictureSize.x, pictureSize.y, sizeBase.z});
            back->SetLayer(PaintMaterials::kLayerNeon);
        }
    }
    if (engine::Node* line = quadLineBack.create ? quadLineBack.create(pic) : nullptr) {
        line->SetLocalPosition({0, 0, kLineQuadZ});
        line->SetLocalScale({pictureSize.x, pictureSize.y, 1.0f});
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
    // This counting pass must skip the same layers as the building loop below. If it counted too
    // few blocks, paintDictByNo would grow while being filled and the block pointers in the colour
    // lists would dangle. A negative allNum counts as 0 instead of wrapping to a huge size.
    for (const std::string& name : head.heads) {
        auto it = head.headsDict.find(name);
        if (it != head.headsDict.end() && !it->second.isLineNormal() &&
            !it->second.isDecoration()) {
            blockTotal += static_cast<std::size_t>(std::max(0, it->second.allNum));
            triangleTotal += it->second.indicesInt.size() / 3;
            ++layerTotal;
        }
    }
    // Layers of a picture built over without Clear: their meshes outlive the scene's painted
    // flags they draw from (their objects stay), so they take copies.
    for (SvgHeadInfoScene& old : m_layers) {
        if (old.meshShow) {
            old.meshShow->OwnUVs(kPaintedUvSet);
        }
        DropPatternMesh(old);
    }
    // Records are referred to by address from the colour lists: reserve before filling.
    paintDictByNo.clear();
    paintDictByNo.reserve(blockTotal);
    m_layers.clear();
    // Reserved for the same number of layers as the loop builds, so adding a layer does not move
    // the scenes already in the list.
    m_layers.reserve(layerTotal);
    m_pieceIndex.Reset({0, 0}, {w, h}, triangleTotal);
    head.bCountTemp = 0;
    // A copy is sorted, so the item's own record keeps its order. Without an item nothing counts
    // as painted.
    m_recordSorted = CurItemData ? CurItemData->Record() : std::vector<int>{};
    std::sort(m_recordSorted.begin(), m_recordSorted.end());

    // Layers are built in the order of heads, not in the key order of headsDict; a name without an
    // entry there is skipped.
    for (const std::string& name : head.heads) {
        auto it = head.headsDict.find(name);
        if (it == head.headsDict.end() || it->second.isLineNormal() || it->second.isDecoration()) {
            continue;
        }
        CreateOneObjects(it->second, head, pic);
    }
}

// The work spreads over many frames. Clear stops it before dropping the queues and block records
// it walks through.
void PaintRoot::BeginLoadPiece() {
    m_pieceRoutine = StartCoroutine(LoadPieceRoutine());
}

// Works through loadPiece colour by colour, emptying each colour's queue in loadPaintDict. It
// looks at the front again after each colour, which is how showGroup can get the selected colour
// built next.
engine::Routine PaintRoot::LoadPieceRoutine() {
    co_await engine::WaitFrame{};
    if (loadPiece.empty()) {
        co_return;
    }
    co_await engine::WaitFrame{};
    int counter = 0;
    while (!loadPiece.empty()) {
        // Copied, because showGroup may reorder the deque while the routine waits.
        const std::string key = loadPiece.front();
        auto it = loadPaintDict.find(key);
        // A queued key must have its list in loadPaintDict. If one is missing, the routine logs it
        // and ends, and the colours still queued get no pieces.
        if (it == loadPaintDict.end()) {
            GameLog::Current().Error("程序逻辑问题,怎么不包含这个,查下:" + key);
            co_return;
        }
        const bool selected = key == neonNowGroup;
        while (!it->second.empty()) {
            // The count carries on from one colour to the next. Colours of 30 and 80 blocks build
            // 30, then 70, then 10 pieces in three frames. The block that meets the full count is
            // built after the wait without being counted, hence "about" in the constant's comment.
            if (counter < kPiecesPerFrame) {
                ++counter;
            } else {
                counter = 0;
                co_await engine::WaitFrame{};
            }
            paintData* block = it->second.front();
            it->second.pop_front();
            // BuildPiece indexes matNeonPaint without a check of its own, so the length is tested
            // before each call.
            if (matNeonPaint.size() != kPieceLooks) {
                Tools::Debug(GlobalEnum::DebugColor::Red,
                             "阴影材质丢失 请检查 paintRoot.matNeonPaint 列表长度是否是 2");
                co_return;
            }
            BuildPiece(*block, selected);
        }
        // Removed by value rather than popped: during a wait showGroup may have put another colour
        // in front of this one.
        loadPiece.erase(std::remove(loadPiece.begin(), loadPiece.end(), key), loadPiece.end());
        if (loadPiece.empty()) {
            co_return;
        }
        co_await engine::WaitFrame{};
    }
}

// Does nothing for a block already painted, one that has its piece, or one whose layer object is
// gone, so a repeated call cannot create a second piece.
void PaintRoot::BuildPiece(paintData& block, bool selected) {
    if (block.beShow || block.mcollider || !block.hinfo || !block.hinfo->objShow) {
        return;
    }
    const SvgHeadInfo& info = *block.hinfo->info;
    engine::Node* piece =
        engine::Node::Create(std::to_string(block.no + 1), block.hinfo->objShow.Get());
    // The name is the block number plus one: block 0 becomes "1".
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
        // The layer's indices count from its first vertex, the piece's from its own: with
        // verticeBegin 120, index 123 becomes 3. Clamping keeps a stray index within the piece's
        // vertices.
        const int v =
            info.indicesInt[static_cast<std::size_t>(block.indiceBegin + i)] - block.verticeBegin;
        idx.push_back(static_cast<std::uint32_t>(std::clamp(v, 0, static_cast<int>(vc) - 1)));
    }
    mesh->SetTriangles(idx);

    const bool highlight = PlayerDataMgr::Instance().IsHighlightState();
    const std::shared_ptr<engine::Material>& src =
        matNeonPaint[highlight ? kPieceLookHighlight : kPieceLookGrey];
    // Each piece gets its own material, so dissolving one block leaves the others unchanged. An
    // empty slot falls back to a fresh one from PaintMaterials.
    auto mat = src ? std::make_shared<engine::Material>(*src) : PaintMaterials::Piece(highlight);
    auto* renderer = AddRenderer(piece, mesh, mat, PaintMaterials::kOrderPiece);
    auto* effect = piece->AddComponent<CShowOne>();
    effect->InitShowOne(mat, mesh, block.group);
    // A set mcollider also marks the block as having a piece; the check at the top and showGroup
    // both rely on it.
    block.mcollider = piece;
    block.mrender = renderer;
    block.showone = effect;
    block.pieceMemory = {effect, effect->life().get(), piece};
    // The index is given the layer's own triangle range, not the piece's rebased copy. A block
    // enters it only once its piece exists.
    m_pieceIndex.Add(block.no, info, block.indiceBegin, block.indiceCount);
}

// Selecting is a change of engine layer: the camera mask includes kLayerNeonBlock but not
// kLayerNeonOther, so moving a piece between them shows or hides it. Blocks without a piece only
// get their flag, and BuildPiece picks their layer later. A number out of range or already
// selected changes nothing.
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
    // The colour being built is finished first, then this one follows. A colour whose pieces are
    // all built is no longer queued and is not added again.
    if (it != loadPiece.end() && it != loadPiece.begin()) {
        loadPiece.erase(it);
        loadPiece.push_front(key);
    }
}

// Levels add up: all those up to the limit are active together. Zoom 1 gives limit 0 and only the
// first label mesh; zoom 6 gives limit 5 and the first six.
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

// Touches only the three picture layers' bits and keeps whatever else the camera draws. Pieces of
// the selected colour stay visible either way; isNeon decides only about kLayerNeon.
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

// Resets only the flags the layer meshes draw from. The block records and the player's progress
// are not touched, so the picture looks unpainted while its state stays.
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

// Leaves the layers stripped of their buffers, so it may run only just before they are dropped, as
// in Clear. Buffers are matched by place in the list, and the spare list never shrinks: places
// beyond a smaller picture's layers keep what they had.
void PaintRoot::KeepLayerBuffers() {
    if (m_spareBuffers.size() < m_layers.size()) {
        m_spareBuffers.resize(m_layers.size());
    }
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        SvgHeadInfoScene& layer = m_layers[i];
        LayerBuffers& kept = m_spareBuffers[i];
        DropPatternMesh(layer);  // it shares the flags that move out below
        // The meshes stay with their objects until these go at the frame's end; emptied, they
        // draw nothing meanwhile.
        if (layer.meshShow) {
            kept.mesh = layer.meshShow->ReleaseBuffers();
            // The layer mesh shares the scene's flags; an own copy (made by svgMeshReset) is
            // not needed for the next build.
            kept.mesh.uv[kPaintedUvSet] = {};
        }
        kept.uv1 = std::move(layer.uv1);
        for (std::size_t k = 0; k < kept.labels.size(); ++k) {
            if (k < layer.meshTxt.size() && layer.meshTxt[k]) {
                kept.labels[k] = layer.meshTxt[k]->ReleaseBuffers();
            }
            if (k < layer.txtIndices.size()) {
                kept.txtIndices[k] = std::move(layer.txtIndices[k]);
            }
        }
    }
}

// May also be called with no picture shown, as each object is tested before use. Users go before
// what they use: the routines stop before the records are dropped, and the buffers are saved
// before the layers are cleared.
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

    // Effects are cleared while their pieces still exist; the nodes are destroyed further down
    // together with their layer objects.
    for (paintData& block : paintDictByNo) {
        if (block.showone) {
            block.showone->Clear();
        }
        block.mrender.Reset();
        block.showone.Reset();
        block.mcollider.Reset();
    }
    KeepLayerBuffers();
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
        // The snapshot component was handed this root in InitImage, so it is told to let go before
        // the root is destroyed.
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
    // The snapshot component stays for the next picture, so it is only emptied and its camera
    // switched off.
    if (CSaveImage* save = m_saveImage.Get()) {
        save->ClearTexture();
        if (save->svgCamera) {
            save->svgCamera->SetEnabled(false);
        }
    }
    UiMainDataMgr::Instance().SaveData();
    OnSetMyCameraMask(false);
}
