/*
 * Packs sprites of one flat shade each and checks the resulting page: placement, padding, page
 * size, refusal of oversized sprites, and the text of the JSON index. A pixel's shade tells which
 * sprite it came from, so the tests can check padding without image files.
 */
#include "tools/atlaspack/AtlasPacker.h"

#include <gtest/gtest.h>

#include <cstring>

using atlaspack::Sprite;

namespace {

Sprite Solid(const std::string& name, int w, int h, std::uint8_t shade) {
    Sprite s;
    s.name = name;
    s.image.width = w;
    s.image.height = h;
    s.image.rgba.assign(static_cast<std::size_t>(w) * h * 4, shade);
    return s;
}

// Reads the first of the pixel's four bytes, which is enough because Solid gives all four the same
// value.
std::uint8_t At(const platform::Image& image, int x, int y) {
    return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

}  // namespace

TEST(AtlasPacker, SpritesKeepApartInsideThePage) {
    std::vector<Sprite> in;
    for (int i = 0; i < 12; ++i) {
        // Widths run from 20 to 97, heights from 90 down to 35, and shades from 10 to 21, so no
        // two sprites share a shade and none is 0.
        in.push_back(Solid("s" + std::to_string(i), 20 + 7 * i, 90 - 5 * i, 10 + i));
    }
    const atlaspack::Page page = atlaspack::Pack(in, 2, 1024);
    ASSERT_EQ(page.sprites.size(), in.size());
    for (std::size_t i = 0; i < page.sprites.size(); ++i) {
        const Sprite& a = page.sprites[i];
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        EXPECT_LE(a.x + a.image.width + 2, page.image.width);
        EXPECT_LE(a.y + a.image.height + 2, page.image.height);
        for (std::size_t j = i + 1; j < page.sprites.size(); ++j) {
            // Each sprite has a ring of 2, so neighbours need a gap of 4: beside a sprite at x 2
            // that is 20 wide, the next may start at 26.
            const Sprite& b = page.sprites[j];
            // Padding rings do not overlap either.
            const bool apart = a.x + a.image.width + 4 <= b.x || b.x + b.image.width + 4 <= a.x ||
                               a.y + a.image.height + 4 <= b.y || b.y + b.image.height + 4 <= a.y;
            EXPECT_TRUE(apart) << a.name << " " << b.name;
        }
        // Every pixel of the sprite and of its padding ring carries the sprite's own colour.
        for (int y = a.y - 2; y < a.y + a.image.height + 2; ++y) {
            for (int x = a.x - 2; x < a.x + a.image.width + 2; ++x) {
                ASSERT_EQ(At(page.image, x, y), a.image.rgba[0]) << a.name << " " << x << "," << y;
            }
        }
    }
}

TEST(AtlasPacker, PagesArePowersOfTwoAndTooLargeSpritesAreRefused) {
    const atlaspack::Page page = atlaspack::Pack({Solid("a", 100, 30, 1)}, 2, 4096);
    // With padding on both sides the sprite takes 104 by 34, and the next powers of two are 128
    // and 64.
    EXPECT_EQ(page.image.width, 128);
    EXPECT_EQ(page.image.height, 64);
    EXPECT_THROW(atlaspack::Pack({Solid("big", 600, 10, 1)}, 2, 512), std::runtime_error);
}

TEST(AtlasPacker, IndexListsEverySpriteWithItsBorder) {
    Sprite framed = Solid("frame", 40, 40, 5);
    framed.border = {8, 8, 8, 8};
    const atlaspack::Page page = atlaspack::Pack({framed, Solid("dot", 4, 4, 6)}, 2, 256);
    // The checks look for fragments, so they do not depend on the positions the packer chose.
    const std::string index = atlaspack::IndexJson("Item", page);
    EXPECT_NE(index.find("\"name\": \"Item\""), std::string::npos);
    EXPECT_NE(index.find("\"frame\": {\"x\": "), std::string::npos);
    EXPECT_NE(index.find("\"border\": [8, 8, 8, 8]"), std::string::npos);
    EXPECT_NE(index.find("\"dot\": {"), std::string::npos);
}
