/*
 * Checks the step from a JSON index and a page image to an atlas whose frames can be found by
 * name. Valid input must come out with y flipped to a bottom-left origin, and malformed input must
 * throw an AssetError. SplitPath is tested apart, as it needs no atlas.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/assets/SpriteAtlas.h"

using engine::SpriteAtlas;

namespace {

// Four zero bytes per pixel make a fully transparent page; these tests depend on its size, not its
// picture. The cast comes first so that the product is computed as size_t.
platform::Image Blank(int w, int h) {
    platform::Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    return image;
}

}  // namespace

TEST(SpriteAtlas, IndexRectsBecomeBottomLeftPixelRects) {
    // Sprite "b" touches the right edge, 20 + 44 = 64, and the bottom edge, 16 + 16 = 32, which is
    // still allowed; its flipped y is 32 - 16 - 16 = 0. It also shows that the border may be left
    // out.
    auto atlas = SpriteAtlas::FromIndex(R"({"name": "Item", "width": 64, "height": 32,
        "sprites": {"a": {"x": 2, "y": 2, "w": 10, "h": 8, "border": [1, 2, 3, 4]},
                    "b": {"x": 20, "y": 16, "w": 44, "h": 16}}})",
                                        Blank(64, 32));
    EXPECT_EQ(atlas->name(), "Item");
    const engine::SpriteFrame* a = atlas->Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->x, 2);
    EXPECT_FLOAT_EQ(a->y, 32 - 2 - 8);  // counted from the bottom
    EXPECT_FLOAT_EQ(a->borderLeft, 1);
    EXPECT_FLOAT_EQ(a->borderBottom, 2);
    EXPECT_FLOAT_EQ(a->borderRight, 3);
    EXPECT_FLOAT_EQ(a->borderTop, 4);
    EXPECT_FLOAT_EQ(atlas->Find("b")->y, 0);
    EXPECT_EQ(atlas->Find("c"), nullptr);
    EXPECT_EQ(atlas->texture()->width(), 64);
}

TEST(SpriteAtlas, MalformedIndexesAreRefused) {
    // The rectangles fail by small margins: 60 + 10 passes the width of 64, and 30 + 4 passes the
    // height of 32. The borders 3 + 3 do not fit into a sprite 4 wide, and a border needs all four
    // numbers.
    const char* cases[] = {
        "not json",
        R"({"width": 64, "height": 32, "sprites": {}})",               // no name
        R"({"name": "A", "width": 32, "height": 32, "sprites": {}})",  // size disagrees
        R"({"name": "A", "width": 64, "height": 32, "sprites": {"a": {"x": 60, "y": 0, "w": 10, "h": 4}}})",
        R"({"name": "A", "width": 64, "height": 32, "sprites": {"a": {"x": 0, "y": 30, "w": 4, "h": 4}}})",
        R"({"name": "A", "width": 64, "height": 32, "sprites": {"a": {"x": -1, "y": 0, "w": 4, "h": 4}}})",
        R"({"name": "A", "width": 64, "height": 32, "sprites": {"a": {"x": 0, "y": 0, "w": 0, "h": 4}}})",
        R"({"name": "A", "width": 64, "height": 32, "sprites": {"a": {"x": 0, "y": 0, "w": 4, "h": 4, "border": [3, 0, 3, 0]}}})",
        R"({"name": "A", "width": 64, "height": 32, "sprites": {"a": {"x": 0, "y": 0, "w": 4, "h": 4, "border": [1]}}})",
        R"({"name": "A", "width": 64, "height": 32, "sprites": {"a": "here"}})",
    };
    for (const char* index : cases) {
        EXPECT_THROW(SpriteAtlas::FromIndex(index, Blank(64, 32)), engine::AssetError) << index;
    }
}

TEST(SpriteAtlas, PathsSplitAtTheLastSlash) {
    using P = std::pair<std::string, std::string>;
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(SpriteAtlas::SplitPath("Item/frame_sr"), (P{"Item", "frame_sr"}));
    EXPECT_EQ(SpriteAtlas::SplitPath("Ui/Common/coin"), (P{"Ui/Common", "coin"}));
    // Without a slash the whole text is the sprite name and the atlas part is empty.
    EXPECT_EQ(SpriteAtlas::SplitPath("coin"), (P{"", "coin"}));
}
