#include "game/coloring/PictureLoader.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "game/coloring/PictureNetSource.h"
#include "game/coloring/PictureReader.h"
#include "game/framework/resources/ResourcesLoader.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/globalData.h"

struct PictureLoader::Services {
    platform::HttpClient* http = nullptr;
    const platform::ImageCodec* images = nullptr;
    platform::Files* files = nullptr;
};

namespace {

using DebugColor = GlobalEnum::DebugColor;

platform::Files& FilesOf(platform::Files* installed) {
    return installed ? *installed : StoreBackend::Files();
}

// Where the bytes of a load came from and how it went.
struct Fetched {
    std::string cachePath;
    bool ok = false;
    bool fromNetwork = false;
    std::vector<std::uint8_t> bytes;
};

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
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PictureLoader::CachePath(const std::string& imageUrl) {
    const std::string name = CacheFileName(imageUrl);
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
                      platform::Files* installedFiles, Fetched* out) {
    try {
        out->cachePath = PictureLoader::CachePath(imageUrl);
    } catch (const std::invalid_argument& e) {
        Tools::Debug(DebugColor::Red, std::string("下载错误:") + e.what());
        co_return;
    }
    const std::string& cachePath = out->cachePath;
    Tools::Debug(DebugColor::Normal, " LoadAssets_Sprite  本地 Url == " + cachePath);
    platform::Files& files = FilesOf(installedFiles);
    const std::string localPath = Tools::ReplaceFileStart(cachePath);
    if (files.Exists(localPath)) {
        platform::FileRead read = files.Read(localPath);
        co_await engine::WaitFrame{};  // the load completes across a frame either way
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
    Tools::Debug(DebugColor::Normal, " LoadAssets_Sprite  网络 Url == " + imageUrl);
    if (!http) {
        Tools::Debug(DebugColor::Red, "下载错误:no HTTP client," + imageUrl);
        co_return;
    }
    platform::HttpRequest request;
    request.url = imageUrl;
    request.timeoutSeconds = PictureLoader::kTimeoutSeconds;
    request.maxResponseBytes = PictureLoader::kMaxDownloadBytes;
    std::shared_ptr<platform::HttpCall> call = http->Send(std::move(request));
    co_await *call;
    const platform::HttpResponse& response = call->response();
    if (!response.Succeeded()) {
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

engine::Routine PictureLoader::LoadAssetsJvg(std::string imageUrl, JvgHandler onComplete) {
    const Services services = Current();
    Fetched fetched;
    co_await Fetch(imageUrl, services.http, services.files, &fetched);
    if (!fetched.ok) {
        co_return;
    }
    const std::string& cachePath = fetched.cachePath;
    if (fetched.fromNetwork) {
        // Cached still compressed, before decoding: a broken file fails again from the cache.
        const std::string localPath = Tools::ReplaceFileStart(cachePath);
        const platform::FileWrite written =
            FilesOf(services.files)
                .WriteAtomically(
                    localPath, std::string_view(reinterpret_cast<const char*>(fetched.bytes.data()),
                                                fetched.bytes.size()));
        if (!written.ok) {
            Tools::Debug(DebugColor::Normal,
                         "文件写入失败:" + localPath + " Error:" + written.error);
        }
    }
    std::shared_ptr<SvgHead> picture;
    try {
        picture = PictureReader::ReadFile(fetched.bytes);
    } catch (const PictureFormatError& e) {
        Tools::Debug(DebugColor::Red,
                     std::string("picture file refused: ") + e.what() + "," + cachePath);
        co_return;
    }
    if (onComplete) {
        onComplete(std::move(picture));
    }
}

engine::Routine PictureLoader::LoadAssetsTexture(std::string imageUrl, TextureHandler onComplete) {
    const Services services = Current();
    Fetched fetched;
    co_await Fetch(imageUrl, services.http, services.files, &fetched);
    if (!fetched.ok) {
        co_return;
    }
    const std::string& cachePath = fetched.cachePath;
    std::shared_ptr<engine::Texture> texture = Decode(services.images, fetched.bytes, cachePath);
    if (!texture) {
        co_return;
    }
    if (onComplete) {
        onComplete(texture);
    }
    if (fetched.fromNetwork) {
        SaveFile(fetched.bytes, cachePath);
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
