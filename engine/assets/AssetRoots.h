#pragma once
// Where the asset files of this World are. Resource paths are mapped to folders by their first
// element ("Audio/BGM1" -> <assets>/audio/BGM1.ogg); anything not mounted is looked up under
// the assets folder itself. Tests replace the folders with their own.

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

struct AssetRoots {
    struct Mount {
        std::string prefix;     // first path element, compared without regard to case
        std::string directory;  // folder the rest of the path is looked up in
    };

    AssetRoots();

    static AssetRoots& Current() { return World::Current().Service<AssetRoots>(); }

    // $COLORGAME_ASSETS, else the source tree's assets folder.
    static std::string DefaultAssetsDirectory();
    // $COLORGAME_ATLAS_DIR, else the atlases packed by the build.
    static std::string DefaultAtlasDirectory();

    // Points everything at one assets folder (atlases in <dir>/atlas-packed unless set later).
    void SetAssetsDirectory(const std::string& dir);

    // The file for a resource path with the first of `extensions` that exists ("" tries the
    // path as given); "" when none exists or the path is not a plain relative one.
    std::string ResolveResource(const std::string& path,
                                const std::vector<std::string>& extensions) const;

    // Whether a path stays inside the folder it is looked up in: relative, no "..", no "\".
    static bool IsPlainRelative(const std::string& path);

    std::string assetsDirectory;
    std::string atlasDirectory;     // <Name>.png + <Name>.json per packed atlas
    std::string templateDirectory;  // <PanelName>.json per view
    std::vector<Mount> mounts;
};

}  // namespace engine
