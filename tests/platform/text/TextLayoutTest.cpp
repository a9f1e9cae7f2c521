/*
 * Checks text handling from the font up to the finished layout, using a real font. FreeTypeFont
 * shapes and rasterizes glyphs, the line breaker marks where a line may end, and LayoutText joins
 * the two into positioned glyphs. Expected positions are mostly measured with the same font or
 * given a tolerance, because the font depends on the machine. Clusters and break positions count
 * UTF-8 bytes, not characters, which explains many of the indexes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/text/TextLayout.h"
#include "platform/text/FreeTypeFont.h"

namespace {

using namespace engine;
using platform::LineBreak;

// The system CJK font; every test here needs it.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            font = std::make_unique<platform::FreeTypeFont>(platform::FindFontFile());
        } catch (const platform::FontError& error) {
            // Without a usable font the test is skipped rather than failed.
            GTEST_SKIP() << error.what();
        }
    }

    // Lays text out at size 40. The default width of 0 means no limit, so lines then end only at
    // "\n".
    TextLayoutResult Layout(std::string_view text, float width = 0,
                            TextAnchor anchor = TextAnchor::UpperLeft, float spacing = 1.0f) {
        TextSettings settings;
        settings.fontSize = 40;
        settings.width = width;
        settings.alignment = anchor;
        settings.lineSpacing = spacing;
        return LayoutText(text, settings, *font, breaker);
    }
    float Width(std::string_view text) { return Layout(text).width; }

    std::unique_ptr<platform::FreeTypeFont> font;
    platform::UnibreakLineBreaker breaker;
};

TEST_F(FontTest, ShapesLatinAndChineseWithByteClusters) {
    const auto latin = font->Shape("Hello", 40);
    ASSERT_EQ(latin.size(), 5u);
    EXPECT_EQ(latin[4].cluster, 4u);
    const auto chinese = font->Shape("你好", 40);
    ASSERT_EQ(chinese.size(), 2u);
    // The first character takes three bytes in UTF-8, so the second starts at byte 3.
    EXPECT_EQ(chinese[1].cluster, 3u);
    EXPECT_NEAR(chinese[0].advance, 40.0f, 1.0f) << "CJK glyphs are one em wide";
    EXPECT_NE(chinese[0].glyph, 0u) << "the font has the glyph";
}

TEST_F(FontTest, OutlineGlyphsAreLargerThanPlainOnes) {
    const std::uint32_t glyph = font->Shape("颜", 40)[0].glyph;
    const platform::GlyphBitmap plain = font->Rasterize(glyph, 40, 0);
    const platform::GlyphBitmap outlined = font->Rasterize(glyph, 40, 3);
    ASSERT_GT(plain.width, 0);
    // An outline of 3 on each side should add about 6 pixels; asking for 5 leaves one for
    // rounding.
    EXPECT_GE(outlined.width, plain.width + 5);
    EXPECT_GE(outlined.height, plain.height + 5);
    EXPECT_EQ(plain.coverage.size(), static_cast<std::size_t>(plain.width * plain.height));
    EXPECT_THROW(font->Metrics(0), platform::FontError);
}

TEST_F(FontTest, LineBreakOpportunitiesFollowUnicodeRules) {
    const auto latin = breaker.Breaks("Hello world", "zh");
    // There is one entry per byte, and it speaks of the place after that byte. Byte 4 is the "o",
    // where the space may not be split off; byte 5 is the space itself.
    EXPECT_EQ(latin[4], LineBreak::None);
    EXPECT_EQ(latin[5], LineBreak::Allowed) << "after the space";
    const auto chinese = breaker.Breaks("你好世界", "zh");
    // Bytes 0 to 2 form the first character, so a break after byte 0 would cut it in half; byte 2
    // is its last.
    EXPECT_EQ(chinese[0], LineBreak::InsideChar);
    EXPECT_EQ(chinese[2], LineBreak::Allowed) << "between ideographs";
    const auto punctuation = breaker.Breaks("你好，世界", "zh");
    // Byte 5 is the last byte of the second character, directly before the comma.
    EXPECT_EQ(punctuation[5], LineBreak::None) << "never before the full-width comma";
    EXPECT_EQ(breaker.Breaks("a\nb", "zh")[1], LineBreak::Mandatory);
}

TEST_F(FontTest, WrapsAtAllowedBreaksOnly) {
    // Latin wraps between words, never inside one that fits a line.
    const float box = Width("Hello world") - 1.0f;
    const TextLayoutResult latin = Layout("Hello world", box);
    EXPECT_EQ(latin.lineCount, 2);
    // The reported width is that of the widest line, and the space at the break adds nothing to
    // it.
    EXPECT_NEAR(latin.width, std::max(Width("Hello"), Width("world")), 0.01f);
    // "Hello" holds glyphs 0 to 4 and "w" is number 5, so the space has no glyph in the result.
    EXPECT_NEAR(latin.glyphs[5].pen.x, 0.0f, 0.5f) << "'w' starts the second line";
    EXPECT_GT(latin.glyphs[5].pen.y, latin.glyphs[0].pen.y);

    // Chinese wraps between ideographs, keeping the comma with the character before it.
    const TextLayoutResult chinese = Layout("你好，世界", 100.0f);
    // At about 40 per character a line of 100 holds two. The comma can't start a line, so it takes
    // the character before it along: one character, then a character with the comma, then the last
    // two make three lines.
    EXPECT_EQ(chinese.lineCount, 3);
    EXPECT_GT(chinese.glyphs[2].pen.x, 0.0f) << "comma stays on the first line";

    // A word longer than the line is cut where it overflows.
    const TextLayoutResult longWord = Layout("Supercalifragilistic", 100.0f);
    EXPECT_GT(longWord.lineCount, 1);
    EXPECT_LE(longWord.width, 100.0f);

    // Without a width nothing wraps; "\n" always does.
    EXPECT_EQ(Layout("Hello world").lineCount, 1);
    // Three breaks give four lines, because the empty one between the double "\n" counts too.
    EXPECT_EQ(Layout("一\n二\n\n三").lineCount, 4);
}

TEST_F(FontTest, AlignmentAndSpacingMoveLines) {
    const float lineWidth = Width("颜色");
    const TextLayoutResult left = Layout("颜色", 400.0f, TextAnchor::UpperLeft);
    const TextLayoutResult centre = Layout("颜色", 400.0f, TextAnchor::UpperCenter);
    const TextLayoutResult right = Layout("颜色", 400.0f, TextAnchor::UpperRight);
    // Centring puts half of the unused width before the text, and right alignment below puts all
    // of it there.
    EXPECT_NEAR(centre.glyphs[0].pen.x - left.glyphs[0].pen.x, (400.0f - lineWidth) / 2, 0.5f);
    EXPECT_NEAR(right.glyphs[0].pen.x - left.glyphs[0].pen.x, 400.0f - lineWidth, 0.5f);

    TextSettings boxed;
    boxed.fontSize = 40;
    boxed.height = 300.0f;
    boxed.alignment = TextAnchor::LowerLeft;
    const TextLayoutResult bottom = LayoutText("颜色", boxed, *font, breaker);
    // Aligned to the bottom, the text moves down by the part of the box it doesn't fill, since y
    // grows downwards.
    EXPECT_NEAR(bottom.glyphs[0].pen.y - left.glyphs[0].pen.y, 300.0f - left.height, 0.5f);

    const TextLayoutResult single = Layout("一\n二", 0, TextAnchor::UpperLeft, 1.0f);
    const TextLayoutResult doubled = Layout("一\n二", 0, TextAnchor::UpperLeft, 2.0f);
    const float gap = single.glyphs[1].pen.y - single.glyphs[0].pen.y;
    // Spacing scales the distance from one line to the next, so 2.0 doubles the gap between the
    // two glyphs.
    EXPECT_NEAR(doubled.glyphs[1].pen.y - doubled.glyphs[0].pen.y, 2.0f * gap, 0.5f);
    EXPECT_GT(doubled.height, single.height);
}

TEST_F(FontTest, SizeTagsGrowTheirLineAndColoursReachGlyphs) {
    const TextLayoutResult plain = Layout("ab");
    const TextLayoutResult big = Layout("a<size=80>b</size>");
    // One letter at twice the size makes the whole line taller, though the "a" beside it stays at
    // 40.
    EXPECT_GT(big.height, plain.height * 1.5f);
    // Tags that are understood make no glyphs, so "b" is glyph 1.
    EXPECT_EQ(big.glyphs[1].size, 80);
    const TextLayoutResult coloured = Layout("a<color=#00FF00>b</color><i>");
    EXPECT_EQ(coloured.glyphs[1].color, Color::FromBytes(0, 255, 0));
    EXPECT_EQ(coloured.glyphs.size(), 5u) << "the unknown <i> is drawn as three characters";
}

TEST_F(FontTest, PreferredSizeIsUnwrappedWidthAndWrappedHeight) {
    TextSettings settings;
    settings.fontSize = 40;
    const Vector2 free = PreferredTextSize("Hello world", settings, *font, breaker);
    EXPECT_NEAR(free.x, Width("Hello world"), 0.01f);
    // One unit too narrow for the whole text, which forces a second line. The preferred width must
    // stay the unwrapped one, while the height grows.
    settings.width = Width("Hello world") - 1.0f;
    const Vector2 wrapped = PreferredTextSize("Hello world", settings, *font, breaker);
    EXPECT_NEAR(wrapped.x, free.x, 0.01f);
    EXPECT_GT(wrapped.y, free.y * 1.5f);
    EXPECT_EQ(PreferredTextSize("", settings, *font, breaker).x, 0.0f);
}

TEST(FontFile, SettingOverridesFontconfigAndBadFilesAreErrors) {
    const char* previous = std::getenv("COLORGAME_FONT");
    // Copied before setenv below, which may make the pointer from getenv invalid.
    const std::optional<std::string> saved =
        previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("COLORGAME_FONT", "/some/where/font.ttc:2", 1);
    const platform::FontFile file = platform::FindFontFile();
    // The number after the last colon selects a face in a font collection and is not part of the
    // path.
    EXPECT_EQ(file.path, "/some/where/font.ttc");
    EXPECT_EQ(file.faceIndex, 2);
    // FindFontFile passes the setting on without opening the file; the missing file is noticed
    // only when the font is constructed.
    EXPECT_THROW(platform::FreeTypeFont{file}, platform::FontError);
    // This time the file is there but is an image, so the error must come from its content.
    setenv("COLORGAME_FONT", GAME_SOURCE_ROOT "/apps/colorgame/TestPattern.png", 1);
    EXPECT_THROW(platform::FreeTypeFont{platform::FindFontFile()}, platform::FontError)
        << "not a font";
    // Puts the setting back, since FindFontFile in other tests of this program reads the same
    // variable.
    if (saved) {
        setenv("COLORGAME_FONT", saved->c_str(), 1);
    } else {
        unsetenv("COLORGAME_FONT");
    }
}

}  // namespace
