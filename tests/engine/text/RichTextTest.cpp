/*
 * Checks how marked-up text is split into runs of one colour and size. ExpectRuns parses each
 * input with the same base colour and a base size of 30 and compares run by run. Tags that are
 * understood vanish from the text and change the style until they are closed; whatever is not
 * understood stays in the text as written.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"

namespace {

using namespace engine;

constexpr Color kBase{0.1f, 0.2f, 0.3f, 1.0f};
constexpr Color kRed = Color::FromBytes(0xFF, 0, 0);
constexpr Color kHalfGreen = Color::FromBytes(0, 0xFF, 0, 0x80);

struct Expected {
    std::string text;
    Color color;
    int size;
};

void ExpectRuns(std::string_view input, const std::vector<Expected>& expected) {
    const std::vector<TextRun> runs = ParseRichText(input, kBase, 30);
    // Stops before the loop indexes a shorter list. The assertion leaves only this helper, so the
    // caller goes on with its next input.
    ASSERT_EQ(runs.size(), expected.size()) << input;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].text) << input << " run " << i;
        EXPECT_EQ(runs[i].color, expected[i].color) << input << " run " << i;
        EXPECT_EQ(runs[i].size, expected[i].size) << input << " run " << i;
    }
}

TEST(RichText, KnownTagsSetColourAndSizeAndNest) {
    ExpectRuns("plain", {{"plain", kBase, 30}});
    ExpectRuns("a<color=#FF0000>b</color>c", {{"a", kBase, 30}, {"b", kRed, 30}, {"c", kBase, 30}});
    ExpectRuns("<color=#00ff0080>x</color>", {{"x", kHalfGreen, 30}});
    // Styles nest like a stack: closing size 20 returns to 48 with red kept, and closing the
    // colour would return to the base colour.
    ExpectRuns("<size=48>大<color=#ff0000>红<size=20>小</size>红</color></size>",
               {{"大", kBase, 48}, {"红", kRed, 48}, {"小", kRed, 20}, {"红", kRed, 48}});
    // The log colours the game writes.
    ExpectRuns("<color=#ff0000ff>错误</color>", {{"错误", kRed, 30}});
    // A tag left open lasts to the end.
    ExpectRuns("<color=#FF0000>rest", {{"rest", kRed, 30}});
    ExpectRuns("", {});
}

TEST(RichText, AnythingElseStaysAsText) {
    ExpectRuns("<b>bold</b>", {{"<b>bold</b>", kBase, 30}});
    ExpectRuns("<color=red>x</color>", {{"<color=red>x</color>", kBase, 30}});
    ExpectRuns("<color=#12345>x", {{"<color=#12345>x", kBase, 30}});
    ExpectRuns("<size=0>x<size=-3>y<size=9999>z", {{"<size=0>x<size=-3>y<size=9999>z", kBase, 30}});
    ExpectRuns("<size=12px>x", {{"<size=12px>x", kBase, 30}});
    // A closing tag with nothing open and a lone bracket are ordinary text.
    ExpectRuns("</size>1 < 2 <", {{"</size>1 < 2 <", kBase, 30}});
    ExpectRuns("a<color=#FF0000", {{"a<color=#FF0000", kBase, 30}});
}

TEST(RichText, HexColours) {
    Color c;
    EXPECT_TRUE(ParseHexColor("#1E88E5", c));
    EXPECT_EQ(Color32::From(c), (Color32{0x1E, 0x88, 0xE5, 0xFF}));
    EXPECT_TRUE(ParseHexColor("#1e88e540", c));
    EXPECT_EQ(Color32::From(c).a, 0x40);
    // Refused are a missing hash, digits outside hex, and any of these lengths: 0, 5, 7 and 10
    // digits. Six and eight are accepted.
    for (const char* bad : {"", "#", "1E88E5", "#1E88E", "#1E88E5F", "#GG0000", "#1E88E5FF00"}) {
        EXPECT_FALSE(ParseHexColor(bad, c)) << bad;
    }
}

}  // namespace
