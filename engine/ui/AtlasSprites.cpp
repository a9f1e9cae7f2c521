/*
 * Turns an atlas path into a shared Sprite and keeps the results in a cache service of the current
 * World. A call looks among finished sprites first, then loaded atlases, then asks the asset
 * store. Failures are remembered for atlases and for single sprites.
 */
#include "engine/ui/AtlasSprites.h"

#include <map>
#include <set>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

namespace {
struct AtlasSpriteCache {
    std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases;
    std::set<std::string> failed;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
};
}  // namespace

std::shared_ptr<Sprite> AtlasSprite(const std::string& path) {
    AtlasSpriteCache& cache = World::Current().Service<AtlasSpriteCache>();
    if (auto it = cache.sprites.find(path); it != cache.sprites.end()) {
        return it->second;
    }
    const auto [atlasName, spriteName] = SpriteAtlas::SplitPath(path);
    // A failed atlas is not asked for again, so its error is logged once however many sprites name
    // it.
    if (atlasName.empty() || cache.failed.count(atlasName)) {
        return nullptr;
    }
    // This refers to a slot inside the map, made empty for a new name, so it must not be used
    // after the erase below.
    std::shared_ptr<SpriteAtlas>& atlas = cache.atlases[atlasName];
    if (!atlas) {
        try {
            atlas = AssetStore::Current().Acquire<SpriteAtlas>(atlasName);
        } catch (const std::exception& e) {
            cache.failed.insert(atlasName);
            cache.atlases.erase(atlasName);
            LogError(std::string("sprite atlas ") + atlasName + ": " + e.what());
            return nullptr;
        }
    }
    const SpriteFrame* frame = atlas->Find(spriteName);
    if (!frame) {
        LogError("sprite " + path + " is not in its atlas");
        // The stored null ends later calls for this path at the first lookup, without a second
        // error line.
        cache.sprites[path] = nullptr;
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>(
        path, atlas->texture(), Rect{frame->x, frame->y, frame->width, frame->height},
        SpriteBorder{frame->borderLeft, frame->borderBottom, frame->borderRight, frame->borderTop});
    cache.sprites[path] = sprite;
    return sprite;
}

}  // namespace engine::ui
