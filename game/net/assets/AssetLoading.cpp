// The transport's picture and image loads and their starters on the server layer. Declared with
// CWebRequest and NetworkManager; defined here so that only game_net_assets links the picture
// loader.
#include "game/coloring/PictureLoader.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetworkManager.h"

engine::Routine CWebRequest::LoadAssetsJvg(std::string imageUrl, JvgBack onComplete) {
    return PictureLoader::LoadAssetsJvg(std::move(imageUrl), std::move(onComplete));
}

engine::Routine CWebRequest::LoadAssetsTexture(std::string imageUrl, TextureBack onComplete) {
    return PictureLoader::LoadAssetsTexture(std::move(imageUrl), std::move(onComplete));
}

void NetworkManager::OnLoadAssetsJvg(const std::string& imageUrl, JvgBack onComplete) {
    if (!CanSend("picture not loaded")) {
        return;
    }
    StartCoroutine(CWebRequest::Instance()->LoadAssetsJvg(imageUrl, std::move(onComplete)));
}

void NetworkManager::OnLoadAssetsTexture(const std::string& imageUrl, TextureBack onComplete) {
    if (!CanSend("image not loaded")) {
        return;
    }
    StartCoroutine(CWebRequest::Instance()->LoadAssetsTexture(imageUrl, std::move(onComplete)));
}
