#pragma once
// The asset store of one World. Built-in resources are loaded by path and kept for the run;
// addressed assets are shared by reference count: every Acquire takes one reference, every
// Release gives one back, and the last Release forgets the asset so the next Acquire reads it
// again. Failures are AssetError exceptions naming the path or address.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/assets/AssetError.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "platform/api/Image.h"

namespace engine {

enum class AssetKind { Text, Audio, Atlas, Image };

template <typename T>
struct AssetKindOf;
template <>
struct AssetKindOf<TextAsset> {
    static constexpr AssetKind kind = AssetKind::Text;
};
template <>
struct AssetKindOf<AudioClip> {
    static constexpr AssetKind kind = AssetKind::Audio;
};
template <>
struct AssetKindOf<SpriteAtlas> {
    static constexpr AssetKind kind = AssetKind::Atlas;
};
template <>
struct AssetKindOf<Texture> {
    static constexpr AssetKind kind = AssetKind::Image;
};

class AssetStore {
public:
    static AssetStore& Current() { return World::Current().Service<AssetStore>(); }

    // Images (atlas pages, textures) need a decoder; the host installs its own.
    void SetImageCodec(const platform::ImageCodec* codec) { m_codec = codec; }
    const platform::ImageCodec* imageCodec() const { return m_codec; }

    // A built-in resource by path ("Audio/BGM1"), read on first use and kept.
    template <typename T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAny(AssetKindOf<T>::kind, path));
    }
    bool HasResource(const std::string& path, AssetKind kind) const;

    // One more reference to the asset with this address, read now when nobody holds it.
    template <typename T>
    std::shared_ptr<T> Acquire(const std::string& address) {
        return std::static_pointer_cast<T>(AcquireAny(AssetKindOf<T>::kind, address));
    }
    // Gives one reference back; false when the address holds none.
    bool Release(const std::string& address);
    int RefCount(const std::string& address) const;

    // Where an address's file is, instead of the folder convention (templates in the
    // template folder, atlases in the atlas folder, clips and images by resource path).
    void RegisterAddress(const std::string& address, const std::string& file);

    // The file the address or path stands for; "" when there is none.
    std::string ResolveAddress(AssetKind kind, const std::string& address) const;
    std::string ResolveResource(AssetKind kind, const std::string& path) const;

private:
    struct Held {
        AssetKind kind;
        std::shared_ptr<void> asset;
        int refs = 0;
    };

    std::shared_ptr<void> LoadAny(AssetKind kind, const std::string& path);
    std::shared_ptr<void> AcquireAny(AssetKind kind, const std::string& address);
    std::shared_ptr<void> Read(AssetKind kind, const std::string& name, const std::string& file);

    const platform::ImageCodec* m_codec = nullptr;
    std::unordered_map<std::string, std::shared_ptr<void>> m_resources;  // "<kind>:<path>"
    std::unordered_map<std::string, Held> m_addressed;
    std::unordered_map<std::string, std::string> m_addressFiles;
};

}  // namespace engine
