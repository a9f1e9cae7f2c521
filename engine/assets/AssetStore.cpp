/*
 * Finds, reads and hands out assets through two separate tables: resources, which stay cached once
 * loaded, and addressed assets, which are counted by reference. Both routes first resolve a name
 * to a file, then pass it to Read, which builds the object for the requested kind, and store the
 * result only if that succeeds. Objects are kept as shared_ptr<void>, so the kind has to match the
 * type that the templates in the header cast back to. Atlases and images need the codec set
 * beforehand.
 */
#include "engine/assets/AssetStore.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/AssetRoots.h"

namespace engine {

namespace {

// Larger files are not assets of this game; refusing them keeps a bad path from eating memory.
constexpr std::uintmax_t kMaxAssetBytes = 64u << 20;

const char* KindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text:
            return "text";
        case AssetKind::Audio:
            return "audio clip";
        case AssetKind::Atlas:
            return "sprite atlas";
        case AssetKind::Image:
            return "texture";
    }
    return "asset";
}

// The order is the priority: with both a .ogg and a .wav present, the .ogg is used. The empty
// entry for text comes last, so a path that already carries its extension still resolves.
std::vector<std::string> Extensions(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text:
            return {".json", ".txt", ".bytes", ""};
        case AssetKind::Audio:
            return {".ogg", ".wav"};
        case AssetKind::Atlas:
            return {".json"};
        case AssetKind::Image:
            return {".png", ".jpg", ".jpeg"};
    }
    return {};
}

std::string ReadFile(const std::string& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        throw AssetError(file + ": cannot be read (" + ec.message() + ")");
    }
    // The size is checked before the contents are read, so a file over 64 MiB is refused without
    // being loaded.
    if (size > kMaxAssetBytes) {
        throw AssetError(file + ": too large for an asset");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw AssetError(file + ": cannot be opened");
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw AssetError(file + ": read failed");
    }
    return data;
}

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The kind is part of the key so that one path loaded as two kinds gets two entries; a shared
// entry would be cast to the wrong type.
std::string Key(AssetKind kind, const std::string& path) {
    return std::string(KindName(kind)) + ":" + path;
}

}  // namespace

std::string AssetStore::ResolveResource(AssetKind kind, const std::string& path) const {
    return AssetRoots::Current().ResolveResource(path, Extensions(kind));
}

bool AssetStore::HasResource(const std::string& path, AssetKind kind) const {
    return !ResolveResource(kind, path).empty();
}

std::string AssetStore::ResolveAddress(AssetKind kind, const std::string& address) const {
    // A registered file takes precedence for whatever kind is asked, and there is no fallback to
    // the folders when it does not exist.
    if (auto it = m_addressFiles.find(address); it != m_addressFiles.end()) {
        return IsFile(it->second) ? it->second : "";
    }
    const AssetRoots& roots = AssetRoots::Current();
    if (!AssetRoots::IsPlainRelative(address)) {
        return "";
    }
    std::string file;
    switch (kind) {
        case AssetKind::Text:
            file = roots.templateDirectory + "/" + address + ".json";
            break;
        case AssetKind::Atlas:
            file = roots.atlasDirectory + "/" + address + ".json";
            break;
        case AssetKind::Audio:
        case AssetKind::Image:
            return ResolveResource(kind, address);
    }
    return IsFile(file) ? file : "";
}

// Registering again replaces the file, but an asset already held stays as it is until its last
// reference is released.
void AssetStore::RegisterAddress(const std::string& address, const std::string& file) {
    m_addressFiles[address] = file;
}

std::shared_ptr<void> AssetStore::Read(AssetKind kind, const std::string& name,
                                       const std::string& file) {
    switch (kind) {
        case AssetKind::Text:
            return std::make_shared<TextAsset>(TextAsset{name, ReadFile(file)});
        case AssetKind::Audio: {
            const std::string data = ReadFile(file);
            try {
                return std::make_shared<AudioClip>(name, file, AudioClip::ReadInfo(Bytes(data)));
            } catch (const AssetError& e) {
                // The parser sees only bytes, so the file name is added to its message here.
                throw AssetError(file + ": " + e.what());
            }
        }
        case AssetKind::Image:
        case AssetKind::Atlas: {
            if (!m_codec) {
                throw AssetError(file + ": no image decoder installed");
            }
            std::string imageFile = file;
            std::string index;
            if (kind == AssetKind::Atlas) {
                index = ReadFile(file);
                // Cuts the five characters of the ending: "menu.json" leads to "menu.png".
                imageFile = file.substr(0, file.size() - 5) + ".png";  // beside the .json
            }
            const std::string data = ReadFile(imageFile);
            platform::Image image;
            try {
                image = m_codec->Decode(Bytes(data));
            } catch (const std::exception& e) {
                throw AssetError(imageFile + ": " + e.what());
            }
            if (kind == AssetKind::Image) {
                return std::make_shared<Texture>(std::move(image));
            }
            try {
                return SpriteAtlas::FromIndex(index, std::move(image));
            } catch (const AssetError& e) {
                throw AssetError(file + ": " + e.what());
            }
        }
    }
    throw AssetError(name + ": unknown asset kind");
}

std::shared_ptr<void> AssetStore::LoadAny(AssetKind kind, const std::string& path) {
    const std::string key = Key(kind, path);
    if (auto it = m_resources.find(key); it != m_resources.end()) {
        return it->second;
    }
    const std::string file = ResolveResource(kind, path);
    if (file.empty()) {
        throw AssetError(path + ": no " + KindName(kind) + " resource at this path");
    }
    std::shared_ptr<void> asset = Read(kind, path, file);
    // Reached only when Read did not throw, so a failed load is not remembered and the next call
    // tries the file again.
    m_resources.emplace(key, asset);
    return asset;
}

std::shared_ptr<void> AssetStore::AcquireAny(AssetKind kind, const std::string& address) {
    if (auto it = m_addressed.find(address); it != m_addressed.end()) {
        // Addresses are keyed without their kind, so a second Acquire under another type has to be
        // refused before the caller's cast.
        if (it->second.kind != kind) {
            throw AssetError(address + ": held as a " + KindName(it->second.kind) + ", not a " +
                             KindName(kind));
        }
        ++it->second.refs;
        return it->second.asset;
    }
    const std::string file = ResolveAddress(kind, address);
    if (file.empty()) {
        throw AssetError(address + ": no " + std::string(KindName(kind)) + " at this address");
    }
    // The count starts at 1 for this caller.
    Held held{kind, Read(kind, address, file), 1};
    std::shared_ptr<void> asset = held.asset;
    m_addressed.emplace(address, std::move(held));
    return asset;
}

bool AssetStore::Release(const std::string& address) {
    auto it = m_addressed.find(address);
    if (it == m_addressed.end()) {
        return false;
    }
    // After two Acquires the count goes 2, 1, 0 and a third Release returns false. Erasing drops
    // only the store's own pointer; callers still holding one keep the object alive, and a new
    // Acquire then reads a second copy.
    if (--it->second.refs <= 0) {
        m_addressed.erase(it);
    }
    return true;
}

int AssetStore::RefCount(const std::string& address) const {
    auto it = m_addressed.find(address);
    return it == m_addressed.end() ? 0 : it->second.refs;
}

}  // namespace engine
