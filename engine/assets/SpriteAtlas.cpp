/*
 * Turns an atlas index and its decoded image into a SpriteAtlas, and looks pictures up in it by
 * name. FromIndex parses the JSON, compares the stated size with the image, then validates each
 * sprite and converts it to bottom-left coordinates. The texture is created only after every
 * sprite has passed, so a rejected index leaves nothing half built.
 */
#include "engine/assets/SpriteAtlas.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"

namespace engine {

namespace {

// Checks the value as a double before narrowing it. The 0 to 65536 range also keeps FromIndex's
// casts to int from overflowing. `where` prefixes the error text so that it names the atlas or
// sprite.
float Number(const nlohmann::json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) {
        throw AssetError(where + ": \"" + key + "\" missing or not a number");
    }
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < 0 || v > 65536) {
        throw AssetError(where + ": \"" + key + "\" out of range");
    }
    return static_cast<float>(v);
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, std::shared_ptr<Texture> texture,
                         std::map<std::string, SpriteFrame> frames)
    : m_name(std::move(name)), m_texture(std::move(texture)), m_frames(std::move(frames)) {}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromIndex(const std::string& indexText,
                                                    platform::Image image) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(indexText);
    } catch (const nlohmann::json::exception& e) {
        throw AssetError(std::string("atlas index: not valid JSON: ") + e.what());
    }
    // The order of the tests matters: operator[] with a string key throws on an array or a number
    // and inserts a null for a missing key, so is_object and contains come first.
    if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string() ||
        !doc.contains("sprites") || !doc["sprites"].is_object()) {
        throw AssetError("atlas index: needs \"name\" and \"sprites\"");
    }
    const std::string name = doc["name"].get<std::string>();
    const float width = Number(doc, "width", "atlas " + name);
    const float height = Number(doc, "height", "atlas " + name);
    if (static_cast<int>(width) != image.width || static_cast<int>(height) != image.height) {
        throw AssetError("atlas " + name + ": index says " + std::to_string(int(width)) + "x" +
                         std::to_string(int(height)) + ", image is " + std::to_string(image.width) +
                         "x" + std::to_string(image.height));
    }
    std::map<std::string, SpriteFrame> frames;
    for (const auto& [spriteName, s] : doc["sprites"].items()) {
        const std::string where = "atlas " + name + " sprite " + spriteName;
        if (!s.is_object()) {
            throw AssetError(where + ": not an object");
        }
        SpriteFrame f;
        f.name = spriteName;
        f.x = Number(s, "x", where);
        const float top = Number(s, "y", where);
        f.width = Number(s, "w", where);
        f.height = Number(s, "h", where);
        // Number has already refused negative x and y, so only the right and bottom edges are left
        // to test.
        if (f.width <= 0 || f.height <= 0 || f.x + f.width > width || top + f.height > height) {
            throw AssetError(where + ": outside the image");
        }
        // Flips the top-left origin to bottom-left: in a 512 high image, y 2 with h 240 gives 512
        // - 2 - 240 = 270.
        f.y = height - top - f.height;
        if (auto b = s.find("border"); b != s.end()) {
            if (!b->is_array() || b->size() != 4) {
                throw AssetError(where + ": \"border\" needs four numbers");
            }
            float v[4];
            for (int i = 0; i < 4; ++i) {
                if (!(*b)[i].is_number() || (*b)[i].get<double>() < 0) {
                    throw AssetError(where + ": bad border");
                }
                v[i] = (*b)[i].get<float>();
            }
            // Opposite borders may meet but not overlap: 100 + 100 passes for a picture 200 wide,
            // 100 + 101 throws.
            if (v[0] + v[2] > f.width || v[1] + v[3] > f.height) {
                throw AssetError(where + ": border larger than the picture");
            }
            f.borderLeft = v[0];
            f.borderBottom = v[1];
            f.borderRight = v[2];
            f.borderTop = v[3];
        }
        frames.emplace(spriteName, f);
    }
    auto texture = std::make_shared<Texture>(std::move(image));
    return std::make_shared<SpriteAtlas>(name, std::move(texture), std::move(frames));
}

// The pointer leads into m_frames, so it is valid only while the atlas lives.
const SpriteFrame* SpriteAtlas::Find(const std::string& sprite) const {
    auto it = m_frames.find(sprite);
    return it == m_frames.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, f] : m_frames) {
        out.push_back(n);
    }
    return out;
}

// "UI/Item/frame_sr" gives {"UI/Item", "frame_sr"}, and "Item/" gives an empty picture name.
std::pair<std::string, std::string> SpriteAtlas::SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {"", path};
    }
    return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace engine
