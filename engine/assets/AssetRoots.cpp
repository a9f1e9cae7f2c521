/*
 * Holds the asset folders and turns a resource path into the name of an existing file. The
 * constructor takes its folders from the environment or the build's defaults; a lookup then checks
 * the path, picks a base folder from the mounts and tries the given extensions. A path that is
 * refused and a file that is absent both come back as an empty string.
 */
#include "engine/assets/AssetRoots.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif
#ifndef GAME_ATLAS_DIR
#define GAME_ATLAS_DIR "assets/atlas-packed"
#endif

namespace engine {

namespace {

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

AssetRoots::AssetRoots() {
    SetAssetsDirectory(DefaultAssetsDirectory());
    // SetAssetsDirectory has just derived an atlas folder from the assets folder, so this has to
    // come second to take effect.
    atlasDirectory = DefaultAtlasDirectory();
}

std::string AssetRoots::DefaultAssetsDirectory() {
    if (const char* dir = std::getenv("COLORGAME_ASSETS"); dir && *dir) {
        return dir;
    }
    return GAME_ASSETS_DIR;
}

std::string AssetRoots::DefaultAtlasDirectory() {
    if (const char* dir = std::getenv("COLORGAME_ATLAS_DIR"); dir && *dir) {
        return dir;
    }
    return GAME_ATLAS_DIR;
}

void AssetRoots::SetAssetsDirectory(const std::string& dir) {
    assetsDirectory = dir;
    atlasDirectory = dir + "/atlas-packed";
    templateDirectory = dir + "/ui";
    mounts = {{"Audio", dir + "/audio"}, {"GameConfigJson", dir + "/GameConfigJson"}};
}

bool AssetRoots::IsPlainRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is seen: for "a/" the second pass starts at 2,
    // finds an empty part and refuses the path. "a//b" fails on its empty middle part.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string AssetRoots::ResolveResource(const std::string& path,
                                        const std::vector<std::string>& extensions) const {
    if (!IsPlainRelative(path)) {
        return "";
    }
    std::string base = assetsDirectory + "/" + path;
    const std::size_t slash = path.find('/');
    if (slash != std::string::npos) {
        const std::string first = path.substr(0, slash);
        for (const Mount& mount : mounts) {
            if (EqualsNoCase(mount.prefix, first)) {
                // The matched element is replaced, not kept: with the assets folder "assets",
                // "AUDIO/BGM1" becomes "assets/audio/BGM1". A path without a slash is not compared
                // with the mounts.
                base = mount.directory + "/" + path.substr(slash + 1);
                break;
            }
        }
    }
    for (const std::string& ext : extensions) {
        if (IsFile(base + ext)) {
            return base + ext;
        }
    }
    return "";
}

}  // namespace engine
