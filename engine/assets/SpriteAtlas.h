#pragma once
// A sprite atlas: one packed texture and the index of the pictures in it. The index is the
// JSON the build's packer writes next to the PNG:
//   {"name": "Item", "width": 1024, "height": 512,
//    "sprites": {"frame_sr": {"x": 2, "y": 2, "w": 200, "h": 240, "border": [l, b, r, t]}}}
// with x, y counted from the image's top-left corner; `border` (optional) is what stays
// unstretched when the picture is drawn sliced.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct SpriteFrame {
    std::string name;
    // Pixel rectangle with its origin at the texture's bottom-left corner (as v runs).
    float x = 0, y = 0, width = 0, height = 0;
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};

class SpriteAtlas {
public:
    SpriteAtlas(std::string name, std::shared_ptr<Texture> texture,
                std::map<std::string, SpriteFrame> frames);

    // Builds an atlas from its index text and decoded image; throws AssetError when the index
    // is malformed, disagrees with the image's size or puts a picture outside the image.
    static std::shared_ptr<SpriteAtlas> FromIndex(const std::string& indexText,
                                                  platform::Image image);

    const std::string& name() const { return m_name; }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    // Null when the atlas has no picture of that name.
    const SpriteFrame* Find(const std::string& sprite) const;
    std::vector<std::string> Names() const;

    // "<Atlas>/<sprite>" split at the last "/": {atlas address, picture name}. The atlas part is
    // empty when there is no "/".
    static std::pair<std::string, std::string> SplitPath(const std::string& path);

private:
    std::string m_name;
    std::shared_ptr<Texture> m_texture;
    std::map<std::string, SpriteFrame> m_frames;
};

}  // namespace engine
