#include "game/framework/resources/ResourcesLoader.h"

#include "engine/ui/Sprite.h"
#include "game/coloring/PictureLoader.h"
#include "game/framework/utils/Log.h"

void ResourcesLoader::Start() {
    engine::Node::DontDestroyOnLoad(node());
}

std::string ResourcesLoader::GetName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const ResourcesLoader::AddressedLoad* ResourcesLoader::Find(const std::string& address) const {
    auto it = m_LoadDic.find(address);
    return it == m_LoadDic.end() ? nullptr : it->second.get();
}

std::shared_ptr<void> ResourcesLoader::LoadErased(const std::string& path, AssetType /*type*/,
                                                  engine::AssetKind kind) {
    engine::AssetStore& store = engine::AssetStore::Current();
    try {
        switch (kind) {
            case engine::AssetKind::Text:
                return store.Load<engine::TextAsset>(path);
            case engine::AssetKind::Audio:
                return store.Load<engine::AudioClip>(path);
            case engine::AssetKind::Image:
                return store.Load<engine::Texture>(path);
            case engine::AssetKind::Atlas:
                return store.Load<engine::SpriteAtlas>(path);
        }
    } catch (const engine::AssetError& e) {
        GameLog::Current().Error(path + " load fail!");
        GameLog::Current().Warning(e.what());
    }
    return nullptr;
}

void ResourcesLoader::LoadAssetErased(const std::string& address, engine::AssetKind kind,
                                      ErasedHandler onComplete, bool autoUnload,
                                      engine::Action onFailed) {
    if (m_LoadDic.count(address)) {
        UnLoadAsset(address);
    }
    auto load = std::make_shared<AddressedLoad>();
    load->address = address;
    load->kind = kind;
    m_LoadDic[address] = load;
    try {
        StartCoroutine(RunLoad(load, std::move(onComplete), autoUnload, std::move(onFailed)));
    } catch (const std::exception& e) {
        GameLog::Current().Error(std::string("LoadAsset ") + address + ": " + e.what());
    }
}

engine::Routine ResourcesLoader::RunLoad(std::shared_ptr<AddressedLoad> load,
                                         ErasedHandler onComplete, bool autoUnload,
                                         engine::Action onFailed) {
    co_await engine::WaitFrame{};  // addressed assets always arrive in a later frame
    engine::AssetStore& store = engine::AssetStore::Current();
    try {
        switch (load->kind) {
            case engine::AssetKind::Text:
                load->asset = store.Acquire<engine::TextAsset>(load->address);
                break;
            case engine::AssetKind::Audio:
                load->asset = store.Acquire<engine::AudioClip>(load->address);
                break;
            case engine::AssetKind::Image:
                load->asset = store.Acquire<engine::Texture>(load->address);
                break;
            case engine::AssetKind::Atlas:
                load->asset = store.Acquire<engine::SpriteAtlas>(load->address);
                break;
        }
    } catch (const engine::AssetError& e) {
        load->failed = true;
        load->done = true;
        GameLog::Current().Error(e.what());
        if (!onFailed.IsEmpty()) {
            onFailed();
        }
        co_return;
    }
    load->done = true;
    if (load->released) {
        // Replaced or released while on its way: it still answers its caller, and gives its
        // reference back a frame later, so that a load replacing it in the same frame shares
        // the asset instead of reading it again.
        const std::shared_ptr<void> asset = std::move(load->asset);
        if (onComplete) {
            onComplete(asset);
        }
        co_await engine::WaitFrame{};
        engine::AssetStore::Current().Release(load->address);
        co_return;
    }
    if (onComplete) {
        onComplete(load->asset);
    }
    if (autoUnload && !load->released) {
        auto it = m_LoadDic.find(load->address);
        if (it != m_LoadDic.end() && it->second == load) {
            UnLoadAsset(load->address);
        }
    }
}

void ResourcesLoader::UnLoadAsset(const std::string& address) {
    auto it = m_LoadDic.find(address);
    if (it == m_LoadDic.end()) {
        return;
    }
    std::shared_ptr<AddressedLoad> load = it->second;
    m_LoadDic.erase(it);
    load->released = true;
    if (load->done && load->asset) {
        load->asset.reset();
        engine::AssetStore::Current().Release(address);
    }
}

void ResourcesLoader::LoadByNetErased(const std::string& url, AssetType type, std::type_index want,
                                      ErasedHandler callBack) {
    auto refuse = [&](const char* expected) {
        GameLog::Current().Error("LoadByNet " + url + ": the handler must take " + expected);
    };
    switch (type) {
        case AssetType::Sprite: {
            if (want != std::type_index(typeid(engine::ui::Sprite))) {
                return refuse("a sprite");
            }
            auto wrap = [url, callBack](std::shared_ptr<engine::Texture> texture) {
                const float w = static_cast<float>(texture->width());
                const float h = static_cast<float>(texture->height());
                callBack(std::make_shared<engine::ui::Sprite>(GetName(url), texture,
                                                              engine::Rect{0, 0, w, h}));
            };
            StartCoroutine(PictureLoader::LoadAssetsTexture(
                url, PictureLoader::TextureHandler::Keyed(this, std::move(wrap))));
            return;
        }
        case AssetType::Texture: {
            if (want != std::type_index(typeid(engine::Texture))) {
                return refuse("a texture");
            }
            auto pass = [callBack](std::shared_ptr<engine::Texture> texture) { callBack(texture); };
            StartCoroutine(PictureLoader::LoadAssetsTexture(
                url, PictureLoader::TextureHandler::Keyed(this, std::move(pass))));
            return;
        }
        case AssetType::Jvg: {
            if (want != std::type_index(typeid(SvgHead))) {
                return refuse("a picture (SvgHead)");
            }
            auto pass = [callBack](std::shared_ptr<SvgHead> head) { callBack(head); };
            StartCoroutine(PictureLoader::LoadAssetsJvg(
                url, PictureLoader::JvgHandler::Keyed(this, std::move(pass))));
            return;
        }
        default:
            return;  // other kinds do not come from the network
    }
}
