/*
 * Runs picture and image loads as coroutines that share one front half, Fetch, and differ in what
 * they do with the bytes. Fetch settles the cache path, then fills a Fetched record from a derived
 * file, the cached source or a GET. The caller reads its flags to decide whether to decode, what
 * to write back and whether a derived file can be saved. The collaborators come from a per-World
 * Services record that Install must fill before downloads or image decoding can work. Failures end
 * in a log line and an early return, so the handler runs only with a finished result.
 */
#include "game/coloring/PictureLoader.h"

#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/core/World.h"
#include "game/coloring/DerivedPictureCache.h"
#include "game/coloring/PictureNetSource.h"
#include "game/coloring/PictureReader.h"
#include "game/framework/resources/ResourcesLoader.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/globalData.h"

// Plain pointers that are not owned here: whoever calls Install keeps the objects alive for as
// long as loads may use them. Each may be null: no HTTP client fails only cache misses, no codec
// fails only image decoding, and no file system falls back to the store's.
struct PictureLoader::Services {
    platform::HttpClient* http = nullptr;
    const platform::ImageCodec* images = nullptr;
    platform::Files* files = nullptr;
};

namespace {

using DebugColor = GlobalEnum::DebugColor;

// The fallback is resolved at each use instead of being stored by Install, so a null pointer
// follows whatever StoreBackend::Files() returns at that moment.
platform::Files& FilesOf(platform::Files* installed) {
    return installed ? *installed : StoreBackend::Files();
}

// Where the bytes of a load came from and how it went.
struct Fetched {
    std::string cachePath;
    // Stays false on each failure path, so callers need to test only this before touching the
    // other fields. cachePath is set even for most failures.
    bool ok = false;
    bool fromNetwork = false;
    bool fromDerived = false;  // served by the derived file; bytes stay empty
    std::vector<std::uint8_t> bytes;
    // The version of the cached source read, taken before reading it: a change after that
    // can only make the derived file stale, never wrong.
    std::optional<DerivedPicture::SourceKey> key;
};

// Tries the derived file of a cached source; true when it served the load.
using DerivedTry =
    std::function<bool(const std::string& localPath, const DerivedPicture::SourceKey& key)>;

}  // namespace

PictureLoader::Services& PictureLoader::Current() {
    return engine::World::Current().Service<Services>();
}

void PictureLoader::Install(platform::HttpClient* http, const platform::ImageCodec* images,
                            platform::Files* files) {
    Services& s = Current();
    s.http = http;
    s.images = images;
    s.files = files;
    // The resource loader's network loads are these loads too.
    ResourcesLoader::InstallNetSource(&PictureNetSource::Shared());
}

std::string PictureLoader::CacheFileName(const std::string& imageUrl) {
    std::string path = imageUrl;
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (path.rfind(globalData::filelink, 0) == 0) {
        path.erase(0, globalData::filelink.size());
    }
    const std::size_t slash = path.rfind('/');
    // An address ending in a slash yields an empty name here, which CachePath then refuses.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PictureLoader::CachePath(const std::string& imageUrl) {
    const std::string name = CacheFileName(imageUrl);
    // The name can hold no slash or backslash by now, so "." and ".." are the only names left that
    // would point at a folder instead of a file inside the cache. The length is counted in bytes,
    // so a name in a multi-byte encoding reaches 255 with fewer characters.
    if (name.empty() || name == "." || name == ".." || name.size() > 255 ||
        name.find('\0') != std::string::npos) {
        throw std::invalid_argument("no cache file name in the address: " + imageUrl);
    }
    return globalData::GetImageLoaclPath() + "/" + name;
}

namespace {

// Steps 1 to 3 shared by both loads: the cache path, a local read when cached, else a GET;
// failures logged and out->ok left false.
engine::Routine Fetch(std::string imageUrl, platform::HttpClient* http,
                      platform::Files* installedFiles, DerivedTry tryDerived, Fetched* out) {
    // The exception is turned into a log line here, so a bad address ends the load like any other
    // failure and does not escape from the coroutine.
    try {
        out->cachePath = PictureLoader::CachePath(imageUrl);
    } catch (const std::invalid_argument& e) {
        Tools::Debug(DebugColor::Red, std::string("下载错误:") + e.what());
        co_return;
    }
    // Refers into the caller's Fetched, which lives in the caller's own coroutine frame and
    // therefore outlasts the suspensions below.
    const std::string& cachePath = out->cachePath;
    Tools::Debug(DebugColor::Normal, " LoadAssets_Sprite  本地 Url == " + cachePath);
    platform::Files& files = FilesOf(installedFiles);
    const std::string localPath = Tools::ReplaceFileStart(cachePath);
    if (files.Exists(localPath)) {
        out->key = DerivedPictureCache::KeyOf(files, localPath);
        // Without a key there is nothing to match a derived file against, so the source is read
        // and decoded. tryDerived stores its result in the caller's locals; only the flag travels
        // through Fetched.
        if (out->key && tryDerived(localPath, *out->key)) {
            co_await engine::WaitFrame{};
            out->fromDerived = true;
            out->ok = true;
            co_return;
        }
        platform::FileRead read = files.Read(localPath);
        co_await engine::WaitFrame{};  // the load completes across a frame either way
        // A cached file that cannot be read ends the load; there is no second attempt over the
        // network.
        if (read.status != platform::FileRead::Status::Ok) {
            Tools::Debug(
                DebugColor::Red,
                "本地下载错误:" + (read.error.empty() ? std::string("missing") : read.error) + "," +
                    cachePath);
            co_return;
        }
        out->bytes.assign(read.data.begin(), read.data.end());
        out->ok = true;
        co_return;
    }
    // Reached only when no cached source exists, and before the download, so it happens even if
    // the GET then fails.
    DerivedPictureCache::Forget(files, localPath);
    Tools::Debug(DebugColor::Normal, " LoadAssets_Sprite  网络 Url == " + imageUrl);
    if (!http) {
        Tools::Debug(DebugColor::Red, "下载错误:no HTTP client," + imageUrl);
        co_return;
    }
    platform::HttpRequest request;
    request.url = imageUrl;
    request.timeoutSeconds = PictureLoader::kTimeoutSeconds;
    request.maxResponseBytes = PictureLoader::kMaxDownloadBytes;
    // The local shared pointer keeps the call, and with it the response referenced below, alive
    // across the wait.
    std::shared_ptr<platform::HttpCall> call = http->Send(std::move(request));
    co_await *call;
    const platform::HttpResponse& response = call->response();
    if (!response.Succeeded()) {
        // A connection error carries its own text, while a completed exchange has only a status,
        // logged for example as "HTTP 404".
        const std::string error = response.IsConnectionError()
                                      ? response.error
                                      : "HTTP " + std::to_string(response.status);
        Tools::Debug(DebugColor::Red, "下载错误:" + error + "," + imageUrl);
        co_return;
    }
    out->bytes = response.body;
    out->fromNetwork = true;
    out->ok = true;
}

// Returns null both for a missing codec and for an image the codec throws on, after logging which
// it was; where serves only the log text.
std::shared_ptr<engine::Texture> Decode(const platform::ImageCodec* codec,
                                        const std::vector<std::uint8_t>& bytes,
                                        const std::string& where) {
    if (!codec) {
        Tools::Debug(DebugColor::Red, "no image decoder: " + where);
        return nullptr;
    }
    try {
        return std::make_shared<engine::Texture>(codec->Decode(bytes));
    } catch (const std::exception& e) {
        Tools::Debug(DebugColor::Red, std::string("image refused: ") + e.what() + "," + where);
        return nullptr;
    }
}

}  // namespace

// The lambda handed to Fetch captures this frame's locals by reference, which holds because Fetch
// is awaited to its end before they go away. The picture then comes either from that lambda or
// from PictureReader, never both.
engine::Routine PictureLoader::LoadAssetsJvg(std::string imageUrl, JvgHandler onComplete) {
    // A copy, so a later Install does not swap the client or codec under a load that is already
    // suspended.
    const Services services = Current();
    DerivedPictureCache& derived = DerivedPictureCache::Current();
    std::shared_ptr<SvgHead> picture;
    Fetched fetched;
    co_await Fetch(
        imageUrl, services.http, services.files,
        [&](const std::string& localPath, const DerivedPicture::SourceKey& key) {
            picture = derived.LoadPicture(FilesOf(services.files), localPath, key);
            return picture != nullptr;
        },
        &fetched);
    if (!fetched.ok) {
        co_return;
    }
    platform::Files& files = FilesOf(services.files);
    const std::string& cachePath = fetched.cachePath;
    const std::string localPath = Tools::ReplaceFileStart(cachePath);
    if (fetched.fromNetwork) {
        // Cached still compressed, before decoding: a broken file fails again from the cache.
        const platform::FileWrite written = files.WriteAtomically(
            localPath, std::string_view(reinterpret_cast<const char*>(fetched.bytes.data()),
                                        fetched.bytes.size()));
        // A failed write costs only the caching: the picture is still decoded and delivered, but
        // the key stays empty and no derived file is saved.
        if (!written.ok) {
            Tools::Debug(DebugColor::Normal,
                         "文件写入失败:" + localPath + " Error:" + written.error);
        } else {
            // Fetch sets a key only for a cache hit, so a download gets its key from the file just
            // written.
            fetched.key = DerivedPictureCache::KeyOf(files, localPath);
        }
    }
    if (!fetched.fromDerived) {
        try {
            picture = PictureReader::ReadFile(fetched.bytes);
        } catch (const PictureFormatError& e) {
            Tools::Debug(DebugColor::Red,
                         std::string("picture file refused: ") + e.what() + "," + cachePath);
            co_return;
        }
        // Saved before the handler receives the picture, since from then on the handler may change
        // it.
        if (fetched.key) {
            derived.SavePicture(localPath, *fetched.key, *picture);
        }
    }
    if (onComplete) {
        onComplete(std::move(picture));
    }
}

// Unlike the picture load, the download is written only after decoding and after the handler has
// run, so bytes the codec refuses never reach the cache.
engine::Routine PictureLoader::LoadAssetsTexture(std::string imageUrl, TextureHandler onComplete) {
    const Services services = Current();
    DerivedPictureCache& derived = DerivedPictureCache::Current();
    std::shared_ptr<engine::Texture> texture;
    Fetched fetched;
    co_await Fetch(
        imageUrl, services.http, services.files,
        [&](const std::string& localPath, const DerivedPicture::SourceKey& key) {
            std::optional<platform::Image> image =
                derived.LoadImage(FilesOf(services.files), localPath, key);
            if (image) {
                texture = std::make_shared<engine::Texture>(std::move(*image));
            }
            return texture != nullptr;
        },
        &fetched);
    if (!fetched.ok) {
        co_return;
    }
    platform::Files& files = FilesOf(services.files);
    const std::string& cachePath = fetched.cachePath;
    if (!fetched.fromDerived) {
        texture = Decode(services.images, fetched.bytes, cachePath);
        if (!texture) {
            co_return;
        }
    }
    // The derived file's copy of the pixels is taken before the handler may change them.
    const std::string localPath = Tools::ReplaceFileStart(cachePath);
    std::optional<platform::Image> toDerive;
    // Pixels are copied only if a source key exists or can exist after saving. A download cached
    // as "a.png" qualifies, one cached as "a.png?v=2" does not, because SaveFile will skip it.
    if (!fetched.fromDerived && derived.Wants(texture->image()) &&
        (fetched.key || (fetched.fromNetwork && cachePath.find('?') == std::string::npos))) {
        toDerive = texture->image();
    }
    // The cache-hit case. A download has no key yet at this point, so this save and the one at the
    // end exclude each other and the pixels are moved out only once.
    if (fetched.key && toDerive) {
        derived.SaveImage(localPath, *fetched.key, std::move(*toDerive));
    }
    if (onComplete) {
        onComplete(texture);
    }
    if (fetched.fromNetwork) {
        SaveFile(fetched.bytes, cachePath);
        // Keyed to the file just saved; a path with "?" saves nothing and so derives nothing.
        if (toDerive) {
            if (auto key = DerivedPictureCache::KeyOf(files, localPath)) {
                derived.SaveImage(localPath, *key, std::move(*toDerive));
            }
        }
    }
}

void PictureLoader::SaveFile(std::span<const std::uint8_t> download, const std::string& path) {
    if (path.find('?') != std::string::npos) {
        Tools::Debug(DebugColor::Red, "路径不合法不保存了:" + path);
        return;
    }
    Tools::Debug(DebugColor::Normal, "LoadRoot-URL Save:" + path);
    const std::string localPath = Tools::ReplaceFileStart(path);
    const platform::FileWrite written =
        FilesOf(Current().files)
            .WriteAtomically(
                localPath,
                std::string_view(reinterpret_cast<const char*>(download.data()), download.size()));
    if (!written.ok) {
        Tools::Debug(DebugColor::Normal, "文件写入失败:" + localPath + " Error:" + written.error);
    }
}
