#pragma once
// The loader used everywhere: built-in assets by path from the asset store, addressed loads
// recorded by address until released, pictures from the network through the World's network
// source (the picture loader's). Kept across scene loads.

#include <map>
#include <memory>
#include <string>

#include "game/framework/core/Singleton.h"
#include "game/framework/resources/INetAssetSource.h"
#include "game/framework/resources/IResourceMgr.h"

class ResourcesLoader : public Singleton<ResourcesLoader>, public IResourceMgr {
public:
    // One addressed load: pending until its asset arrives, then holding one reference to it
    // until it is released.
    struct AddressedLoad {
        std::string address;
        engine::AssetKind kind = engine::AssetKind::Text;
        bool done = false;
        bool failed = false;
        bool released = false;  // no longer recorded; an arriving asset is not kept
        std::shared_ptr<void> asset;

        bool IsDone() const { return done; }
    };

    void UnLoadAsset(const std::string& address) override;

    // The last "/"-separated element of the path.
    static std::string GetName(const std::string& path);

    // The recorded load for an address, or null.
    const AddressedLoad* Find(const std::string& address) const;

    // Where LoadByNet fetches from in the current World (not owned); null: nowhere.
    static void InstallNetSource(INetAssetSource* source);
    static INetAssetSource* NetSource();

protected:
    void Start() override;

    std::shared_ptr<void> LoadErased(const std::string& path, AssetType type,
                                     engine::AssetKind kind) override;
    void LoadAssetErased(const std::string& address, engine::AssetKind kind,
                         ErasedHandler onComplete, bool autoUnload,
                         engine::Action onFailed) override;
    void LoadByNetErased(const std::string& url, AssetType type, std::type_index want,
                         ErasedHandler callBack) override;

private:
    engine::Routine RunLoad(std::shared_ptr<AddressedLoad> load, ErasedHandler onComplete,
                            bool autoUnload, engine::Action onFailed);

    std::map<std::string, std::shared_ptr<AddressedLoad>> m_LoadDic;
};
