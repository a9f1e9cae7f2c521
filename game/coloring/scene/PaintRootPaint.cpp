// Painting with PaintRoot: starting a picture, coat portions, automatic painting, the long
// press, the hint, snapshots.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/catalogue/MainItemData.h"
#include "game/coloring/PictureLoader.h"
#include "game/coloring/scene/CSaveImage.h"
#include "game/coloring/scene/CShowOne.h"
#include "game/coloring/scene/PaintMaterials.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/StoreBackend.h"
#include "platform/api/Device.h"
#include "platform/api/Platform.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Seconds from StartNewGame to loading the base image, and from the read picture to its build.
constexpr float kLoadDelay = 0.2f;
constexpr float kBuildDelay = 0.5f;
// Loading progress once the base image is in, and once the picture is read.
constexpr float kProgressBaseImage = 0.5f;
constexpr float kProgressPicture = 1.0f;
// Depth of the far end of the long press's ray.
constexpr float kRayFarDepth = 100.0f;
// A ray whose z changes less than this runs along the pieces' plane and meets nothing.
constexpr float kRayParallel = 1e-12f;
// How far from the finger, in world units, a long press still finds a block.
constexpr float kLongPressRadius = 1.5f;
// The tap's place across the picture (-1 to 1) moves the dissolve ramp's offset over 0 to 0.5,
// so the fill spreads from where the finger was.
constexpr float kDissolveShift = 0.25f;
// A hint holds the view this long (the move itself takes 1 / hintspeed).
constexpr float kHintSeconds = 1.0f;
// Bytes a prefetch brings in.
constexpr std::size_t kCacheLine = 64;

float Now() {
    return static_cast<float>(engine::Time::Current().time);
}

engine::Node* MakeQuad(engine::Node* parent, const char* name, int order) {
    engine::Node* quad = engine::Node::Create(name, parent);
    auto* r = quad->AddComponent<engine::MeshRenderer>();
    r->mesh = PaintMaterials::UnitQuad();
    r->SetSharedMaterial(PaintMaterials::Quad());
    r->sortingOrder = order;
    return quad;
}

engine::Node* MakeBackQuad(engine::Node* parent) {
    return MakeQuad(parent, "quadBack", PaintMaterials::kOrderBack);
}

engine::Node* MakeLineQuad(engine::Node* parent) {
    return MakeQuad(parent, "quadLineBack", PaintMaterials::kOrderLine);
}

}  // namespace

PaintRoot::PaintRoot() {
    matNeonBlockMat = {PaintMaterials::Block()};
    matNeonBlock = {PaintMaterials::Block()};
    matNeonTxt = PaintMaterials::Label();
    matNeonPaint = {PaintMaterials::Piece(true), PaintMaterials::Piece(false)};
    quadBack.create = engine::Delegate<engine::Node*(engine::Node*)>::Bind<&MakeBackQuad>();
    quadLineBack.create = engine::Delegate<engine::Node*(engine::Node*)>::Bind<&MakeLineQuad>();
    m_tintRelease = EventManager::OnIsTintLabels().Subscribe(
        engine::Delegate<void(bool)>::Bind<&PaintRoot::TintLabels>(this));
    m_patternRelease = EventManager::OnIsPatternAid().Subscribe(
        engine::Delegate<void(bool)>::Bind<&PaintRoot::ShowPatterns>(this));
}

PaintRoot::~PaintRoot() {
    m_tintRelease->Release();
    m_patternRelease->Release();
    // The layer meshes may outlive this component for a moment: emptied, they no longer draw
    // from its painted flags.
    for (SvgHeadInfoScene& layer : m_layers) {
        if (layer.meshShow) {
            layer.meshShow->ReleaseBuffers();
        }
        if (layer.meshPattern) {
            layer.meshPattern->ReleaseBuffers();
        }
    }
}

void PaintRoot::StartNewGame(MainItemData* itemData) {
    if (!itemData) {
        return;
    }
    CurItemData = itemData;
    justShow = false;
    Tools::Debug(GlobalEnum::DebugColor::Normal, "*** 加载图片：url:" + itemData->DiUrl() +
                                                     ",cid:" + std::to_string(itemData->CId()));
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->AddTask(kLoadDelay, false, engine::Action::Bind<&PaintRoot::LoadBaseImage>(this));
    }
}

void PaintRoot::LoadBaseImage() {
    if (!CurItemData) {
        return;
    }
    Tools::Debug(GlobalEnum::DebugColor::Normal, "*** 加载图片：准备加载图片");
    StartCoroutine(PictureLoader::LoadAssetsTexture(
        CurItemData->DiUrl(), PictureLoader::TextureHandler::Bind<&PaintRoot::OnBaseImage>(this)));
}

void PaintRoot::OnBaseImage(std::shared_ptr<engine::Texture> texture) {
    if (!CurItemData) {
        return;
    }
    theTexture = std::move(texture);
    EventManager::OnLoadingProgress().BroadCastEvent(kProgressBaseImage);
    Tools::Debug(GlobalEnum::DebugColor::Normal,
                 "*** 加载图片：底png加载完成，准备加载jvg：url:" + CurItemData->JvgUrl());
    StartCoroutine(PictureLoader::LoadAssetsJvg(
        CurItemData->JvgUrl(), PictureLoader::JvgHandler::Bind<&PaintRoot::OnPicture>(this)));
}

void PaintRoot::OnPicture(std::shared_ptr<SvgHead> head) {
    if (!CurItemData || !head) {
        return;
    }
    Tools::Debug(GlobalEnum::DebugColor::Normal,
                 "总共有多少色块=" + std::to_string(head->allBlockCount));
    CalculateNumberOfCoats(head->allBlockCount);
    EventManager::OnLoadingProgress().BroadCastEvent(kProgressPicture);
    Tools::Debug(GlobalEnum::DebugColor::Normal, "*** 加载图片：jvg加载完成，准备绘图");
    m_pendingHead = std::move(head);
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->AddTask(kBuildDelay, false,
                        engine::Action::Bind<&PaintRoot::BuildLoadedPicture>(this));
    }
}

void PaintRoot::BuildLoadedPicture() {
    if (!m_pendingHead) {
        return;
    }
    Tools::Debug(GlobalEnum::DebugColor::Normal, "*** 加载图片：图片已经下载完成，开始绘图");
    CallbackLoadXML(std::move(m_pendingHead));
    m_pendingHead.reset();
    CheckSizeText(Zoom());
    BeginLoadPiece();
    EventManager::OnShowSelectColor().BroadCastEvent();
    EventManager::OnCloseLoadingPanel().BroadCastEvent();
    needMustSavePic = true;
}

void PaintRoot::CalculateNumberOfCoats(int totalNum) {
    allBlockCount.clear();
    StoreBackend::Prefs().SetInt("onClickNum", 0);
    const int n = std::min(totalNum, kCoatPortions);
    if (n <= 0) {
        return;
    }
    const int base = totalNum / n;
    int rest = totalNum % n;
    for (int k = 1; k <= n; ++k) {
        int portion = base;
        if (rest > 0) {
            const int e = std::uniform_int_distribution<int>(0, rest)(m_random);
            portion += e;
            rest -= e;
        }
        allBlockCount.push_back(portion);
        Tools::Debug(GlobalEnum::DebugColor::Normal,
                     "第 " + std::to_string(k) + " 份包含 " + std::to_string(portion) + " 个色块");
    }
}

paintData* PaintRoot::LastUnpainted(const std::string& key) {
    auto it = paintDict.find(key);
    if (it == paintDict.end() || it->second.empty()) {
        return nullptr;
    }
    const std::vector<paintData*>& list = it->second;
    const std::size_t end = UnpaintedEnd(list);
    return end > 0 ? list[end - 1] : nullptr;
}

std::size_t PaintRoot::UnpaintedEnd(const std::vector<paintData*>& list) {
    const int gid = list.front()->group;
    // Painted blocks never become unpainted, so the scan resumes where it last stopped.
    std::size_t end = list.size();
    if (gid >= 0 && static_cast<std::size_t>(gid) < m_scanEnd.size()) {
        end = std::min(end, m_scanEnd[static_cast<std::size_t>(gid)]);
    }
    while (end > 0 && list[end - 1]->beShow) {
        --end;
    }
    if (gid >= 0 && static_cast<std::size_t>(gid) < m_scanEnd.size()) {
        m_scanEnd[static_cast<std::size_t>(gid)] = end;
    }
    return end;
}

void PaintRoot::PaintAuto() {
    if (neonNow == -1) {
        return;
    }
    auto it = paintDict.find(neonNowGroup);
    if (it == paintDict.end() || it->second.empty()) {
        return;
    }
    const std::size_t end = UnpaintedEnd(it->second);
    paintData* block = end > 0 ? it->second[end - 1] : nullptr;
    if (!block || !block->showone) {
        return;  // nothing left, or its piece is not built yet
    }
    // The next blocks a run of calls paints lie before this one in the list: the records a few
    // ahead and the piece objects of the one after next are fetched early, so that their memory
    // waits overlap (a prefetch never faults, whatever the address). Written out here: a helper
    // doing nothing but prefetches counts as free of effects and is dropped by the optimiser.
    constexpr std::size_t kRecordsAhead = 6;
    constexpr std::size_t kPiecesAhead = 3;
    const std::vector<paintData*>& list = it->second;
    if (end > kRecordsAhead) {
        const auto* record = reinterpret_cast<const char*>(list[end - 1 - kRecordsAhead]);
        for (std::size_t line = 0; line < sizeof(paintData); line += kCacheLine) {
            __builtin_prefetch(record + line);
        }
    }
    if (end > kPiecesAhead) {
        // The effect and the liveness record are written to, the object only read.
        const std::array<const void*, 3>& piece = list[end - 1 - kPiecesAhead]->pieceMemory;
        const auto* effect = static_cast<const char*>(piece[0]);
        const auto* object = static_cast<const char*>(piece[2]);
        __builtin_prefetch(effect, 1);
        __builtin_prefetch(effect + kCacheLine, 1);
        __builtin_prefetch(piece[1], 1);
        __builtin_prefetch(object);
        __builtin_prefetch(object + kCacheLine);
    }
    if (drawNeon(std::to_string(block->no + 1))) {
        // The blocks a tap paints in one frame sound as one: a voice per block would only
        // pile up on the same instant.
        const std::int64_t frame = engine::Time::Current().frameCount;
        if (frame != m_soundFrame) {
            m_soundFrame = frame;
            if (AudioMgr* audio = AudioMgr::Instance()) {
                audio->Play("Audio/completed", false, GlobalConfig::AudioEffectVolume);
            }
        }
        // A short vibration; the device decides its length.
        if (platform::Platform* host = engine::Engine::Current().platform()) {
            host->device().Vibrate();
        }
    }
}

bool PaintRoot::drawNeon(const std::string& tname) {
    engine::Node* root = neonRoot.Get();
    if (!root) {
        return false;
    }
    int number = 0;
    const auto [end, ec] = std::from_chars(tname.data(), tname.data() + tname.size(), number);
    drawPaintNo = ec == std::errc() && end == tname.data() + tname.size() ? number - 1 : -1;
    paintData* block = FindBlock(drawPaintNo);
    if (!block) {
        GameLog::Current().Error("怎么没这个编号呢." + std::to_string(drawPaintNo));
        return false;
    }
    SvgHeadInfoScene& layer = *block->hinfo;
    if (layer.meshShow && block->verticeCount > 0) {
        // The scene's flags, which the layer mesh draws from unless it has a copy of its own.
        const auto first = static_cast<std::size_t>(block->verticeBegin);
        const auto count = static_cast<std::size_t>(block->verticeCount);
        const std::span<float> uv1 =
            std::span(layer.uv1).subspan(first * kUv1Components, count * kUv1Components);
        for (std::size_t v = 0; v < count; ++v) {
            PaintedFlag(uv1, v) = kFlagPainted;
        }
        engine::Mesh& mesh = *layer.meshShow;
        if (layer.meshPattern) {
            layer.meshPattern->UVsChanged(kPaintedUvSet, first, count);
        }
        if (mesh.SharesUVs(kPaintedUvSet)) {
            mesh.UVsChanged(kPaintedUvSet, first, count);
        } else {
            const std::span<float> uv = mesh.EditUVs(kPaintedUvSet, first, count);
            for (std::size_t v = 0; v < count; ++v) {
                PaintedFlag(uv, v) = kFlagPainted;
            }
        }
    }
    if (block->txtWhich >= 0 &&
        static_cast<std::size_t>(block->txtWhich) < layer.txtIndices.size()) {
        auto& idx = layer.txtIndices[static_cast<std::size_t>(block->txtWhich)];
        const auto from = static_cast<std::size_t>(block->indiceBeginTxt);
        const std::size_t to =
            std::min(idx.size(), from + static_cast<std::size_t>(block->indiceCountTxt));
        std::fill(idx.begin() + static_cast<std::ptrdiff_t>(std::min(from, to)),
                  idx.begin() + static_cast<std::ptrdiff_t>(to), 0u);
        layer.txtDirty[static_cast<std::size_t>(block->txtWhich)] = true;
    }
    const bool wasShown = block->beShow;
    if (CurItemData) {
        CurItemData->OnChangeState(block->no);
    }
    block->beShow = true;
    GroupInfo* group = nullptr;
    if (block->group >= 0 && static_cast<std::size_t>(block->group) < paintGroup.size()) {
        group = paintGroup[static_cast<std::size_t>(block->group)];
    }
    if (!wasShown) {
        if (group) {
            ++group->drawnum;
        }
        ++layer.drawNum;
        if (layer.info) {
            layer.info->drawNum = layer.drawNum;
        }
    }
    EventManager::OnDoneColor().BroadCastEvent(neonNow, group);

    if (CShowOne* effect = block->showone.Get()) {
        // One tap paints many blocks from the same hit point: the offset is worked out once.
        if (!(m_offsetHit == hitPos) || m_offsetVersion != root->transformVersion()) {
            const Vector3 p = root->InverseTransformPoint(hitPos);
            const Vector2 half{-0.5f * pictureSize.x, -0.5f * pictureSize.y};
            m_offset = {p.x / half.x * kDissolveShift + kDissolveShift,
                        p.y / half.y * kDissolveShift + kDissolveShift};
            m_offsetHit = hitPos;
            m_offsetVersion = root->transformVersion();
        }
        effect->StartShow(m_offset);
    }
    needMustSavePic = true;
    return true;
}

void PaintRoot::longclickCheck(Vector3 screenPoint) {
    if (!isShowPaint || m_layers.empty() || !m_layers.front().objShow || !myCamera) {
        return;
    }
    engine::Node* frame = m_layers.front().objShow.Get();
    const Vector3 nearW =
        myCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, myCamera->nearClipPlane});
    const Vector3 farW = myCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, kRayFarDepth});
    // The ray in the layers' frame, met with the pieces' plane.
    const Vector3 a = frame->InverseTransformPoint(nearW);
    const Vector3 b = frame->InverseTransformPoint(farW);
    if (std::fabs(b.z - a.z) < kRayParallel) {
        return;
    }
    const float t = (kPieceZ - a.z) / (b.z - a.z);
    if (t < 0 || t > 1) {
        return;
    }
    const Vector3 onPlane = a + (b - a) * t;
    const float scale = frame->lossyScale().x;
    if (!(scale > 0)) {
        return;
    }
    const float radius = kLongPressRadius / scale;
    const PieceIndex::Hit hit = m_pieceIndex.Nearest(
        onPlane.XY(), radius, PieceIndex::Filter::Keyed(this, [this](int no) {
            const paintData* block = FindBlock(no);
            return block && !block->beShow && block->mcollider &&
                   block->mcollider->layer() == PaintMaterials::kLayerNeonOther;
        }));
    if (hit.no < 0) {
        return;
    }
    hitPos = frame->TransformPoint({hit.point.x, hit.point.y, kPieceZ});
    const paintData* found = FindBlock(hit.no);
    int number = -1;
    if (found && found->mcollider) {
        const std::string& name = found->mcollider->name();
        int parsed = 0;
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), parsed);
        number = ec == std::errc() ? parsed - 1 : -1;
    }
    const paintData* block = FindBlock(number);
    if (!block) {
        GameLog::Current().Error("怎么没这个编号呢 : " + std::to_string(number));
        return;
    }
    EventManager::OnSetSelectColorToggle().BroadCastEvent(block->group);
}

bool PaintRoot::hint(int ntype) {
    engine::Node* root = neonRoot.Get();
    if (neonNow == -1 || !root) {
        return false;
    }
    paintData* block = LastUnpainted(neonNowGroup);
    if (!block) {
        return false;
    }
    if (ntype == kHintGoTo) {
        hintFromPos = root->localPosition();
        sizeFrom = Zoom();
        sizeStep = kHintZoom / sizeFrom;
        // The piece lies in its layer's plane, so the layer object maps the label centre.
        engine::Node* frame = block->hinfo ? block->hinfo->layerObj.Get() : nullptr;
        const Vector3 labelWorld = frame ? frame->TransformPoint(block->txtPostion) : Vector3{};
        hintPos = GetRangePos((hintFromPos - labelWorld) * sizeStep, sizeStep);
        hinttime = Now();
        hinted = true;
        scaleCenter = false;
    }
    return true;
}

void PaintRoot::gotoHintPos() {
    engine::Node* root = neonRoot.Get();
    if (!root) {
        return;
    }
    const float elapsed = Now() - hinttime;
    const float c = engine::math::Clamp01(elapsed * hintspeed);
    const float zoom = sizeFrom + c * (kHintZoom - sizeFrom);
    root->SetLocalScale({zoom, zoom, zoom});
    moveToTargetV3 = hintFromPos + (hintPos - hintFromPos) * c;
    CheckSizeText(zoom);
    if (elapsed >= kHintSeconds) {
        hinted = false;
    }
}

void PaintRoot::FlushLabels() {
    for (SvgHeadInfoScene& layer : m_layers) {
        for (std::size_t k = 0; k < layer.txtDirty.size(); ++k) {
            if (layer.txtDirty[k] && k < layer.meshTxt.size()) {
                layer.meshTxt[k]->SetTriangles(layer.txtIndices[k]);
                layer.txtDirty[k] = false;
            }
        }
    }
}

void PaintRoot::SaveCamera() {
    if (!needMustSavePic) {
        return;
    }
    needMustSavePic = false;
    SaveImagePic("");
    ScaleIngCenter();
}

void PaintRoot::SaveImagePic(const std::string& srea) {
    if (srea == "over" || !CurItemData || !m_saveImage) {
        return;
    }
    m_saveImage->saveProgImage(CurItemData->localSave());
}
