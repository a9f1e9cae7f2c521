/*
 * Adapts the resource loader's type-erased callback to the typed handlers of PictureLoader. The
 * asset type picks the load, and the requested C++ type must agree with it before a routine is
 * created. An empty optional means no load was started and the callback will not be called.
 */
#include "game/coloring/PictureNetSource.h"

#include <memory>

#include "engine/ui/Sprite.h"
#include "game/coloring/PictureLoader.h"
#include "game/framework/resources/ResourcesLoader.h"
#include "game/framework/utils/Log.h"

std::optional<engine::Routine> PictureNetSource::LoadByNet(const std::string& url, AssetType type,
                                                           std::type_index want,
                                                           IResourceMgr::ErasedHandler callBack) {
    // Logs the mismatch and yields the empty result in one step. The check matters because the
    // erased callback receives a shared pointer whose real type the compiler can no longer verify.
    auto refuse = [&](const char* expected) -> std::optional<engine::Routine> {
        GameLog::Current().Error("LoadByNet " + url + ": the handler must take " + expected);
        return std::nullopt;
    };
    switch (type) {
        case AssetType::Sprite: {
            if (want != std::type_index(typeid(engine::ui::Sprite))) {
                return refuse("a sprite");
            }
            // url and callBack are captured by value because the handler runs after LoadByNet has
            // returned. The rectangle spans the whole texture, so a 640 by 480 image gives {0, 0,
            // 640, 480}.
            auto wrap = [url, callBack](std::shared_ptr<engine::Texture> texture) {
                const float w = static_cast<float>(texture->width());
                const float h = static_cast<float>(texture->height());
                callBack(std::make_shared<engine::ui::Sprite>(ResourcesLoader::GetName(url),
                                                              texture, engine::Rect{0, 0, w, h}));
            };
            return PictureLoader::LoadAssetsTexture(
                url, PictureLoader::TextureHandler::Keyed(this, std::move(wrap)));
        }
        case AssetType::Texture: {
            if (want != std::type_index(typeid(engine::Texture))) {
                return refuse("a texture");
            }
            auto pass = [callBack](std::shared_ptr<engine::Texture> texture) { callBack(texture); };
            return PictureLoader::LoadAssetsTexture(
                url, PictureLoader::TextureHandler::Keyed(this, std::move(pass)));
        }
        case AssetType::Jvg: {
            if (want != std::type_index(typeid(SvgHead))) {
                return refuse("a picture (SvgHead)");
            }
            auto pass = [callBack](std::shared_ptr<SvgHead> head) { callBack(head); };
            return PictureLoader::LoadAssetsJvg(
                url, PictureLoader::JvgHandler::Keyed(this, std::move(pass)));
        }
        default:
            return std::nullopt;  // other kinds do not come from the network
    }
}

// Built on the first call and shared from then on; callers may keep its address, as Install does.
PictureNetSource& PictureNetSource::Shared() {
    static PictureNetSource source;
    return source;
}
