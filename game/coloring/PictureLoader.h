#pragma once
// Loading picture files and images by address through the picture cache folder: a file of
// the same name in the cache is read locally, anything else is downloaded (unsigned GET, 30 s)
// and cached. Picture files are cached before they are decoded, images after. A failed load
// is logged and never calls onComplete. A cached file that was opened before is served from
// its derived file when that matches it (DerivedPictureCache), without decoding it again.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "game/coloring/SvgHead.h"
#include "platform/api/Files.h"
#include "platform/api/HttpClient.h"
#include "platform/api/Image.h"

class PictureLoader {
public:
    using JvgHandler = engine::Delegate<void(std::shared_ptr<SvgHead>)>;
    using TextureHandler = engine::Delegate<void(std::shared_ptr<engine::Texture>)>;

    static constexpr double kTimeoutSeconds = 30.0;
    // Picture files and their images are downloaded whole; nothing the catalogue serves comes
    // near this.
    static constexpr std::size_t kMaxDownloadBytes = 32u << 20;

    // The services the routines use in this World. Files default to the save store's. Also
    // makes them the resource loader's network source (PictureNetSource).
    static void Install(platform::HttpClient* http, const platform::ImageCodec* images,
                        platform::Files* files = nullptr);

    static engine::Routine LoadAssetsJvg(std::string imageUrl, JvgHandler onComplete);
    static engine::Routine LoadAssetsTexture(std::string imageUrl, TextureHandler onComplete);

    // Writes a finished image download to path (a cache path, "file://" allowed), in one step.
    static void SaveFile(std::span<const std::uint8_t> download, const std::string& path);

    // The file name an address is cached under: the text after the last "/" once "\" became
    // "/" and a leading "file://" was dropped; a query stays part of it.
    static std::string CacheFileName(const std::string& imageUrl);
    // GetImageLoaclPath + "/" + CacheFileName. Throws std::invalid_argument for a name that
    // could leave the cache folder or that no file system takes (empty, ".", "..", over 255
    // bytes, a zero byte).
    static std::string CachePath(const std::string& imageUrl);

private:
    struct Services;
    static Services& Current();
};
