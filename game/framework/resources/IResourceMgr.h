#pragma once
// The loader interface every caller uses. T is the asset kind the caller expects:
// engine::AudioClip, engine::TextAsset, engine::Texture and engine::SpriteAtlas from the asset
// store, engine::ui::Sprite and SvgHead from the network.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/AssetStore.h"
#include "engine/core/Delegate.h"
#include "game/framework/config/GlobalEnum.h"

template <typename T>
using AssetHandler = engine::Delegate<void(std::shared_ptr<T>)>;

class IResourceMgr {
public:
    using ErasedHandler = std::function<void(std::shared_ptr<void>)>;

    virtual ~IResourceMgr() = default;

    // The built-in asset at path, at once; null (and an error line) when there is none.
    template <typename T>
    std::shared_ptr<T> Load(const std::string& path, AssetType type) {
        return std::static_pointer_cast<T>(LoadErased(path, type, engine::AssetKindOf<T>::kind));
    }

    // Kept for callers written against it: does nothing.
    template <typename T>
    void LoadAsync(const std::string& /*path*/, AssetType /*type*/, AssetHandler<T> /*callBack*/) {}

    // The asset with this address arrives in a later frame through onComplete; a failed load
    // calls onFailed instead. With autoUnload the asset is released right after onComplete.
    template <typename T>
    void LoadAsset(const std::string& address, AssetHandler<T> onComplete, bool autoUnload = false,
                   engine::Action onFailed = {}) {
        ErasedHandler done;
        if (!onComplete.IsEmpty()) {
            done = [onComplete](std::shared_ptr<void> asset) {
                onComplete(std::static_pointer_cast<T>(std::move(asset)));
            };
        }
        LoadAssetErased(address, engine::AssetKindOf<T>::kind, std::move(done), autoUnload,
                        std::move(onFailed));
    }

    // A picture or picture file from the network; the handler is not called on failure.
    template <typename T>
    void LoadByNet(const std::string& url, AssetType type, AssetHandler<T> callBack) {
        ErasedHandler done = [callBack](std::shared_ptr<void> asset) {
            if (!callBack.IsEmpty()) {
                callBack(std::static_pointer_cast<T>(std::move(asset)));
            }
        };
        LoadByNetErased(url, type, std::type_index(typeid(T)), std::move(done));
    }

    virtual void UnLoadAsset(const std::string& address) = 0;

protected:
    virtual std::shared_ptr<void> LoadErased(const std::string& path, AssetType type,
                                             engine::AssetKind kind) = 0;
    virtual void LoadAssetErased(const std::string& address, engine::AssetKind kind,
                                 ErasedHandler onComplete, bool autoUnload,
                                 engine::Action onFailed) = 0;
    virtual void LoadByNetErased(const std::string& url, AssetType type, std::type_index want,
                                 ErasedHandler callBack) = 0;
};
