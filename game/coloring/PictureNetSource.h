#pragma once
// The resource loader's network loads (LoadByNet) served by the picture loader: a sprite as
// large as the downloaded image, a texture, or a picture file. PictureLoader::Install
// installs it in the World along with the loader's services.

#include "game/framework/resources/INetAssetSource.h"

class PictureNetSource : public INetAssetSource {
public:
    std::optional<engine::Routine> LoadByNet(const std::string& url, AssetType type,
                                             std::type_index want,
                                             IResourceMgr::ErasedHandler onComplete) override;

    // The one source every World uses; it keeps no state.
    static PictureNetSource& Shared();
};
