#pragma once
// Sprites by path "<Atlas>/<sprite>" from the asset store's packed atlases: the default way
// view templates find their pictures. An atlas is read once per World and kept.

#include <memory>
#include <string>

namespace engine::ui {

class Sprite;

// Null (after one error line per atlas) when the atlas or the picture cannot be had.
std::shared_ptr<Sprite> AtlasSprite(const std::string& path);

}  // namespace engine::ui
