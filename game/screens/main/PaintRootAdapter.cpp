#include "game/screens/main/PaintRootAdapter.h"

#include "game/catalogue/MainItemData.h"
#include "game/coloring/PictureLoader.h"
#include "game/coloring/scene/CSaveImage.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/screens/main/LoadingPanel.h"
#include "game/ui/UIManager.h"

namespace {

// The show-mode load: the snapshot first, then the reduced picture file over it.
engine::Routine LoadShowScene(PaintRoot* paint, MainItemData* item,
                              engine::Delegate<void(bool)> done) {
    std::shared_ptr<engine::Texture> snapshot;
    bool snapshotDone = false;
    engine::RoutineHandle first = paint->StartCoroutine(PictureLoader::LoadAssetsTexture(
        item->localSave(),
        PictureLoader::TextureHandler::Keyed(paint, [&](std::shared_ptr<engine::Texture> t) {
            snapshot = std::move(t);
            snapshotDone = true;
        })));
    co_await engine::WaitUntil{[&] { return snapshotDone || first.IsDone(); }};
    if (!snapshotDone || paint->CurItemData != item) {
        if (done) {
            done(false);
        }
        co_return;
    }
    paint->theTexture = snapshot;
    std::shared_ptr<SvgHead> head;
    engine::RoutineHandle second = paint->StartCoroutine(PictureLoader::LoadAssetsJvg(
        item->LessJvgUrl(), PictureLoader::JvgHandler::Keyed(
                                paint, [&](std::shared_ptr<SvgHead> h) { head = std::move(h); })));
    co_await engine::WaitUntil{[&] { return head != nullptr || second.IsDone(); }};
    if (!head || paint->CurItemData != item) {
        if (done) {
            done(false);
        }
        co_return;
    }
    paint->needMustSavePic = false;
    paint->justShow = true;
    paint->CallbackLoadXML(std::move(head));
    if (done) {
        done(true);
    }
}

}  // namespace

void PaintRootAdapter::StartNewGame(MainItemData* item) {
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenPanel<LoadingPanel>();
    }
    PaintRoot::Instance()->StartNewGame(item);
}

void PaintRootAdapter::Clear() {
    PaintRoot::Instance()->Clear();
}

void PaintRootAdapter::SaveCamera() {
    PaintRoot::Instance()->SaveCamera();
}

bool PaintRootAdapter::hint(int ntype) {
    return PaintRoot::Instance()->hint(ntype);
}

void PaintRootAdapter::PaintAuto() {
    PaintRoot::Instance()->PaintAuto();
}

void PaintRootAdapter::ScaleIngCenter() {
    PaintRoot::Instance()->ScaleIngCenter();
}

void PaintRootAdapter::showGroup(int groupIndex) {
    PaintRoot::Instance()->showGroup(groupIndex);
}

std::vector<PaletteGroup> PaintRootAdapter::paintGroup() const {
    std::vector<PaletteGroup> groups;
    for (const GroupInfo* g : PaintRoot::Instance()->paintGroup) {
        if (g) {
            groups.push_back({g->groupId, g->color, g->num, g->drawnum});
        }
    }
    return groups;
}

MainItemData* PaintRootAdapter::CurrentItem() const {
    return PaintRoot::Instance()->CurItemData;
}

void PaintRootAdapter::BuildShowScene(MainItemData* item, engine::Delegate<void(bool)> done) {
    PaintRoot* paint = PaintRoot::Instance();
    paint->Clear();
    paint->CurItemData = item;
    paint->justShow = true;
    paint->StartCoroutine(LoadShowScene(paint, item, std::move(done)));
}

void PaintRootAdapter::svgMeshReset() {
    PaintRoot::Instance()->svgMeshReset();
}

bool PaintRootAdapter::ShowBlockPainted(int no) {
    paintData* block = PaintRoot::Instance()->FindBlock(no);
    if (!block || !block->hinfo || !block->hinfo->meshShow || block->verticeCount <= 0) {
        return block != nullptr;
    }
    std::span<float> uv = block->hinfo->meshShow->EditUVs(
        kPaintedUvSet, static_cast<std::size_t>(block->verticeBegin),
        static_cast<std::size_t>(block->verticeCount));
    for (int v = 0; v < block->verticeCount; ++v) {
        PaintedFlag(uv, static_cast<std::size_t>(v)) = kFlagPainted;
    }
    return true;
}

void PaintRootAdapter::SetShowDrawClasses(bool blocksOnly) {
    PaintRoot::Instance()->OnSetMyCameraMask(!blocksOnly);
}

std::shared_ptr<engine::Texture> PaintRootAdapter::theTexture() const {
    return PaintRoot::Instance()->theTexture;
}

std::shared_ptr<engine::TextureBase> PaintRootAdapter::SnapshotTarget() const {
    CSaveImage* save = PaintRoot::Instance()->saveImage();
    return save ? save->targetRenderTextureSmall : nullptr;
}

std::vector<std::uint8_t> PaintRootAdapter::EncodePng(const engine::Texture& image) const {
    return m_codec ? m_codec->EncodePng(image.image()) : std::vector<std::uint8_t>{};
}
