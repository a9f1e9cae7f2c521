/*
 * Loads assets in three ways: at once by path, later by address, and over the network through
 * whatever source the current World holds. An addressed load is recorded in m_LoadDic and finished
 * one frame later by the RunLoad coroutine. The map and the coroutine share one AddressedLoad
 * record, and its done and released flags decide which of UnLoadAsset and RunLoad gives the
 * store's reference back. An address has at most one recorded load, so a new request replaces the
 * older one.
 */
#include "game/framework/resources/ResourcesLoader.h"

#include "engine/core/World.h"
#include "game/framework/utils/Log.h"

namespace {

// Kept as a service of the World, so the static install and read functions work without a loader
// instance.
struct NetSourceSlot {
    INetAssetSource* source = nullptr;
};

}  // namespace

void ResourcesLoader::Start() {
    engine::Node::DontDestroyOnLoad(node());
}

// "ui/icons/star" gives "star"; a path without a slash comes back whole, and one ending in a slash
// gives an empty string.
std::string ResourcesLoader::GetName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The pointer is borrowed from the map's record, so don't keep it past an unload or a new load of
// the same address.
const ResourcesLoader::AddressedLoad* ResourcesLoader::Find(const std::string& address) const {
    auto it = m_LoadDic.find(address);
    return it == m_LoadDic.end() ? nullptr : it->second.get();
}

void ResourcesLoader::InstallNetSource(INetAssetSource* source) {
    engine::World::Current().Service<NetSourceSlot>().source = source;
}

INetAssetSource* ResourcesLoader::NetSource() {
    return engine::World::Current().Service<NetSourceSlot>().source;
}

// The kind picks the concrete type to load before the pointer is erased to void. An AssetError is
// logged and turned into null, so callers must check the result.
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
    // Unloading first marks the older record as released. If its coroutine is still waiting, it
    // then gives back its own reference and leaves the new record alone.
    if (m_LoadDic.count(address)) {
        UnLoadAsset(address);
    }
    auto load = std::make_shared<AddressedLoad>();
    load->address = address;
    load->kind = kind;
    // Recorded before the coroutine starts, so that an UnLoadAsset during the waiting frame finds
    // the load and can mark it.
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
        // A failed record stays in the map with a null asset until it is unloaded or replaced; the
        // null asset keeps UnLoadAsset from releasing a reference that was not obtained.
        load->failed = true;
        load->done = true;
        GameLog::Current().Error(e.what());
        if (!onFailed.IsEmpty()) {
            onFailed();
        }
        co_return;
    }
    // Set before the callback runs, so that an UnLoadAsset called from inside it sees a finished
    // load and releases the reference itself.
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
    // The callback may have unloaded this address or started another load for it. Unloading goes
    // by address, so the record in the map must still be this one, or the newer load would be
    // dropped.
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
    // This copy keeps the record alive once the map's own reference is erased.
    std::shared_ptr<AddressedLoad> load = it->second;
    m_LoadDic.erase(it);
    load->released = true;
    // A pending load holds no reference yet, so only the released flag is left behind, and RunLoad
    // does the release after the asset arrives.
    if (load->done && load->asset) {
        load->asset.reset();
        engine::AssetStore::Current().Release(address);
    }
}

void ResourcesLoader::LoadByNetErased(const std::string& url, AssetType type, std::type_index want,
                                      ErasedHandler callBack) {
    INetAssetSource* source = NetSource();
    if (!source) {
        GameLog::Current().Error("LoadByNet " + url +
                                 ": no network source in this World (PictureLoader::Install "
                                 "installs the picture loader's)");
        return;
    }
    // The source hands back a coroutine for this loader to run; an empty result starts nothing.
    if (std::optional<engine::Routine> load = source->LoadByNet(url, type, want, callBack)) {
        StartCoroutine(std::move(*load));
    }
}
