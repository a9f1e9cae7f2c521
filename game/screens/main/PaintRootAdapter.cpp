/*
 * Serves the game screen's port by passing calls on to the PaintRoot singleton, with extra steps
 * around some of them. For show mode, BuildShowScene clears the scene, records the item and starts
 * LoadShowScene as a routine of PaintRoot. That routine loads snapshot, base image and picture
 * file one after another, and after each load checks that CurItemData is still its item, since
 * another picture may have taken over during the wait. The snapshot it keeps in m_showSnapshot
 * serves ShowSnapshot until Clear or the next BuildShowScene drops it.
 */
#include "game/screens/main/PaintRootAdapter.h"

#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/render/RenderSystem.h"
#include "game/catalogue/MainItemData.h"
#include "game/coloring/PictureLoader.h"
#include "game/coloring/scene/CSaveImage.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PendingSaves.h"
#include "game/screens/main/LoadingPanel.h"
#include "game/ui/UIManager.h"

namespace {

// Loads one image through the picture cache; null when the load fails.
engine::Routine LoadImage(PaintRoot* paint, std::string url,
                          std::shared_ptr<engine::Texture>& out) {
    // A null texture is also a valid answer, so a separate flag records that the handler ran. The
    // handler writes through references to this frame and to out, so the caller has to keep out
    // alive while it awaits the routine.
    bool arrived = false;
    engine::RoutineHandle load = paint->StartCoroutine(PictureLoader::LoadAssetsTexture(
        std::move(url),
        PictureLoader::TextureHandler::Keyed(paint, [&](std::shared_ptr<engine::Texture> t) {
            out = std::move(t);
            arrived = true;
        })));
    // Testing IsDone as well ends the wait when the load finishes without calling the handler.
    co_await engine::WaitUntil{[&] { return arrived || load.IsDone(); }};
}

// The snapshot the disk has not taken yet (it waits for space), decoded; null when there is
// none or it cannot be decoded.
std::shared_ptr<engine::Texture> WaitingSnapshot(const MainItemData& item) {
    // Points at PNG bytes the pending save owns; they are decoded before returning and the pointer
    // is not kept.
    const std::string* png = PendingSaves::Current().WaitingContent(item.localSave());
    const platform::ImageCodec* codec = engine::AssetStore::Current().imageCodec();
    if (!png || !codec) {
        return nullptr;
    }
    // A snapshot that cannot be decoded becomes null, and LoadShowScene then tries the saved file.
    try {
        return std::make_shared<engine::Texture>(codec->Decode(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(png->data()), png->size())));
    } catch (const std::exception& e) {
        Tools::Debug(GlobalEnum::DebugColor::Red,
                     std::string("show mode: waiting snapshot refused: ") + e.what());
        return nullptr;
    }
}

}  // namespace

// The snapshot first (without one there is nothing to show), then the base image, then the
// reduced picture file. The scene is built over the base image, as in the game, so that the
// replay fills the line art; the snapshot stays the viewer's finished picture.
engine::Routine PaintRootAdapter::LoadShowScene(PaintRoot* paint, MainItemData* item,
                                                engine::Delegate<void(bool)> done) {
    auto fail = [&] {
        if (done) {
            done(false);
        }
    };
    // On a full disk the snapshot of a picture just finished is not in its file yet.
    std::shared_ptr<engine::Texture> snapshot = WaitingSnapshot(*item);
    if (!snapshot) {
        co_await LoadImage(paint, item->localSave(), snapshot);
    }
    // The item is compared before it is used again after the wait. A picture that has been
    // replaced reports false through done, just like a failed load.
    if (!snapshot || paint->CurItemData != item) {
        fail();
        co_return;
    }
    std::shared_ptr<engine::Texture> base;
    co_await LoadImage(paint, item->DiUrl(), base);
    if (paint->CurItemData != item) {
        fail();
        co_return;
    }
    if (!base) {
        // Still show the picture, finished from the start, rather than nothing.
        Tools::Debug(GlobalEnum::DebugColor::Red,
                     "show mode: no base image " + item->DiUrl() + ", the snapshot stands in");
        base = snapshot;
    }
    // Kept before the picture file is loaded, so ShowSnapshot can already answer during that load,
    // and still does if it fails.
    m_showSnapshot = snapshot;
    // Has to be in place before CallbackLoadXML, which builds the scene over it.
    paint->theTexture = base;
    std::shared_ptr<SvgHead> head;
    engine::RoutineHandle second = paint->StartCoroutine(PictureLoader::LoadAssetsJvg(
        item->LessJvgUrl(), PictureLoader::JvgHandler::Keyed(
                                paint, [&](std::shared_ptr<SvgHead> h) { head = std::move(h); })));
    // Here a null head does not end the wait; the finished routine does, and the check below
    // treats it as a failure.
    co_await engine::WaitUntil{[&] { return head != nullptr || second.IsDone(); }};
    if (!head || paint->CurItemData != item) {
        fail();
        co_return;
    }
    // Both flags are set before CallbackLoadXML runs, so that it works with the show-mode values.
    paint->needMustSavePic = false;
    paint->justShow = true;
    paint->CallbackLoadXML(std::move(head));
    if (done) {
        done(true);
    }
}

void PaintRootAdapter::StartNewGame(MainItemData* item) {
    if (UIManager* ui = UIManager::Instance()) {
        // Asked for before the scene starts, because the scene's closing event is what normally
        // dismisses the panel.
        ui->OpenPanel<LoadingPanel>();
    }
    PaintRoot::Instance()->StartNewGame(item);
}

void PaintRootAdapter::Clear() {
    // Drops only this adapter's reference; a viewer still holding the texture keeps it alive.
    m_showSnapshot.reset();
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
    // The values are copied out, so the returned list does not follow later painting; callers ask
    // again to see progress.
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
    // Clearing comes first, so that the item and the flag are set on an empty scene. CurItemData
    // must be set before the routine starts: with an earlier item still there, its first check
    // would report failure.
    paint->Clear();
    paint->CurItemData = item;
    paint->justShow = true;
    m_showSnapshot.reset();
    paint->StartCoroutine(LoadShowScene(paint, item, std::move(done)));
}

void PaintRootAdapter::svgMeshReset() {
    PaintRoot::Instance()->svgMeshReset();
}

bool PaintRootAdapter::ShowBlockPainted(int no) {
    paintData* block = PaintRoot::Instance()->FindBlock(no);
    if (!block || !block->hinfo || !block->hinfo->meshShow || block->verticeCount <= 0) {
        // A block that exists but has no mesh or no vertices has nothing to mark and still counts
        // as found; only an unknown number gives false.
        return block != nullptr;
    }
    // A block owns one run of vertices in its mesh. With verticeBegin 100 and verticeCount 4, v
    // goes from 0 to 3 within the span and marks vertices 100 to 103.
    std::span<float> uv = block->hinfo->meshShow->EditUVs(
        kPaintedUvSet, static_cast<std::size_t>(block->verticeBegin),
        static_cast<std::size_t>(block->verticeCount));
    for (int v = 0; v < block->verticeCount; ++v) {
        PaintedFlag(uv, static_cast<std::size_t>(v)) = kFlagPainted;
    }
    return true;
}

void PaintRootAdapter::SetShowDrawClasses(bool blocksOnly) {
    // PaintRoot's switch has the opposite sense, hence the negation.
    PaintRoot::Instance()->OnSetMyCameraMask(!blocksOnly);
}

std::shared_ptr<engine::Texture> PaintRootAdapter::ShowSnapshot() const {
    return m_showSnapshot;
}

std::shared_ptr<engine::TextureBase> PaintRootAdapter::SnapshotTarget() const {
    CSaveImage* save = PaintRoot::Instance()->saveImage();
    return save ? save->targetRenderTextureSmall : nullptr;
}

std::vector<std::uint8_t> PaintRootAdapter::EncodePng(const engine::Texture& image) const {
    return m_codec ? m_codec->EncodePng(image.image()) : std::vector<std::uint8_t>{};
}

std::shared_ptr<engine::Texture> PaintRootAdapter::RenderShowFrame(
    const std::shared_ptr<engine::RenderTexture>& target) {
    CSaveImage* save = PaintRoot::Instance()->saveImage();
    if (!save || !save->svgCamera || !target) {
        return nullptr;
    }
    engine::Camera& camera = *save->svgCamera;
    // Borrows the snapshot camera for one frame. Its own target is held here meanwhile and put
    // back after the render, so the viewer's live image goes on. The render has to be immediate,
    // because a deferred one would draw into the restored target.
    const std::shared_ptr<engine::RenderTexture> own = camera.targetTexture();
    camera.SetTargetTexture(target);
    engine::RenderSystem::Current().RenderCameraNow(camera);
    camera.SetTargetTexture(own);
    return std::shared_ptr<engine::Texture>(
        target->ReadPixels(engine::RenderSystem::Current().gpu()));
}
