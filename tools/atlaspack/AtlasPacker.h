#pragma once
// Packing rasterised sprites into one atlas page: shelves in height order, a padding ring around
// each sprite filled with its edge pixels so bilinear sampling never reads a neighbour.

#include <array>
#include <string>
#include <vector>

#include "platform/api/Image.h"

namespace atlaspack {

struct Sprite {
    std::string name;
    platform::Image image;
    std::array<int, 4> border{};  // left, bottom, right, top; kept unstretched when sliced
    int x = 0, y = 0;             // placement, from the page's top-left corner
};

struct Page {
    platform::Image image;
    std::vector<Sprite> sprites;  // in name order, with their placement
};

// Throws std::runtime_error when the sprites do not fit a page of maxSide.
Page Pack(std::vector<Sprite> sprites, int padding, int maxSide);

// The index the engine reads (engine/assets/SpriteAtlas.h).
std::string IndexJson(const std::string& atlasName, const Page& page);

}  // namespace atlaspack
