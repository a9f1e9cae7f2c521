/*
 * Turns a path or address into a ready sprite or sound clip by starting an addressed load on the
 * resource loader and wrapping the caller's callback. The wrappers hold copies of what they need,
 * because they run after the starting call has returned. Failures are logged in red and do not
 * reach the callback.
 */
#include "game/framework/resources/ToolsAssets.h"

#include "engine/assets/SpriteAtlas.h"
#include "engine/ui/Sprite.h"
#include "game/framework/resources/ResourceMgr.h"
#include "game/framework/utils/Tools.h"

namespace {

using DebugColor = GlobalEnum::DebugColor;

// A null atlas and an unknown name both give null, so the caller has one case to handle.
std::shared_ptr<engine::ui::Sprite> MakeSprite(const std::shared_ptr<engine::SpriteAtlas>& atlas,
                                               const std::string& name) {
    const engine::SpriteFrame* f = atlas ? atlas->Find(name) : nullptr;
    if (!f) {
        return nullptr;
    }
    return std::make_shared<engine::ui::Sprite>(
        name, atlas->texture(), engine::Rect{f->x, f->y, f->width, f->height},
        engine::ui::SpriteBorder{f->borderLeft, f->borderBottom, f->borderRight, f->borderTop});
}

}  // namespace

void ToolsAssets::SetSprite(const std::string& path, SpriteHandler callBack) {
    const auto [atlasAddress, spriteName] = engine::SpriteAtlas::SplitPath(path);
    IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource);
    if (!loader || atlasAddress.empty()) {
        Tools::Debug(DebugColor::Red, path + "图片加载失败");
        return;
    }
    // The init capture gives the lambda its own copy of the structured binding, which is gone when
    // the atlas arrives.
    auto found = [path, spriteName = spriteName,
                  callBack](std::shared_ptr<engine::SpriteAtlas> atlas) {
        std::shared_ptr<engine::ui::Sprite> sprite = MakeSprite(atlas, spriteName);
        if (!sprite) {
            Tools::Debug(DebugColor::Red, path + "图片加载失败");
            return;
        }
        if (!callBack.IsEmpty()) {
            callBack(sprite);
        }
    };
    auto failed = [path] { Tools::Debug(DebugColor::Red, path + "图片加载失败"); };
    // With autoUnload true the loader drops its atlas record after the callback returns, so the
    // sprite has to be built inside the callback.
    loader->LoadAsset<engine::SpriteAtlas>(
        atlasAddress, AssetHandler<engine::SpriteAtlas>::Keyed(nullptr, std::move(found)), true,
        engine::Action::Keyed(nullptr, std::move(failed)));
}

void ToolsAssets::SetAudioClip(const std::string& acName, AudioClipHandler callBack) {
    // Covers only the start of the load; a failure in a later frame is reported through the failed
    // action.
    try {
        IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource);
        if (!loader) {
            throw std::runtime_error("no resource loader");
        }
        auto loaded = [callBack](std::shared_ptr<engine::AudioClip> clip) {
            if (!callBack.IsEmpty()) {
                callBack(clip);
            }
        };
        auto failed = [acName] { Tools::Debug(DebugColor::Red, "音频加载失败：" + acName); };
        // With autoUnload false the clip stays recorded under its address until UnLoadAsset is
        // called or a new load replaces it.
        loader->LoadAsset<engine::AudioClip>(
            acName, AssetHandler<engine::AudioClip>::Keyed(nullptr, std::move(loaded)), false,
            engine::Action::Keyed(nullptr, std::move(failed)));
    } catch (const std::exception& e) {
        Tools::Debug(DebugColor::Red, e.what());
    }
}
