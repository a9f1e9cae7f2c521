#pragma once
// Where the resource loader's network loads come from. The picture loader of game/coloring
// installs its source with its services (PictureLoader::Install), so this folder needs no
// picture code.

#include <optional>
#include <string>
#include <typeindex>

#include "engine/core/Routine.h"
#include "game/framework/resources/IResourceMgr.h"

class INetAssetSource {
public:
    virtual ~INetAssetSource() = default;

    // The routine that fetches url as `type` and hands the asset, as `want`, to onComplete
    // (never on failure). None when `type` does not come from the network, or when `want` is
    // not what it gives (with an error line naming the expected kind).
    virtual std::optional<engine::Routine> LoadByNet(const std::string& url, AssetType type,
                                                     std::type_index want,
                                                     IResourceMgr::ErasedHandler onComplete) = 0;
};
