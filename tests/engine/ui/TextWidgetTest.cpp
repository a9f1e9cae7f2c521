/*
 * Runs Text widgets over a real font and line breaker and judges them by the sizes they report and
 * the vertices they produce. SetUp must install the backend before a test makes a widget; Populate
 * then fills a UIGeometry, whose positions Bounds reduces to one rectangle and whose colours are
 * searched directly. Measured positions have tolerances because glyph shapes depend on the font
 * found on the machine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/text/TextSystem.h"
#include "platform/text/FreeTypeFont.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

// Text widgets with the system's CJK font.
struct TextWidgetTest : ::testing::Test, testing::UiFixture {
    // The fixture owns the font and the breaker; TextSystem gets plain pointers to them.
    std::unique_ptr<platform::FreeTypeFont> font;
    platform::UnibreakLineBreaker breaker;

    void SetUp() override {
        try {
            font = std::make_unique<platform::FreeTypeFont>(platform::FindFontFile());
        } catch (const platform::FontError& error) {
            // Without a usable font the test is skipped instead of failed. The macro also returns
            // from SetUp, so SetBackend is not reached with a null font.
            GTEST_SKIP() << error.what();
        }
        TextSystem::Current().SetBackend(font.get(), &breaker);
    }

    Text* MakeText(const std::string& s, Vector2 size) {
        Node* n = Rect("text", size);
        auto* t = n->AddComponent<Text>();
        t->fontSize = 40;
        t->SetText(s);
        return t;
    }
    // The limits start inside out so that the first vertex replaces them. Without vertices the
    // size comes out negative, hence the check for empty geometry before the first use.
    static engine::Rect Bounds(const UIGeometry& g) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UIVertex& v : g.vertices) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(TextWidgetTest, WrapsAtTheRectAndAlignsInIt) {
    // Eighteen characters at size 40 need far more than 300, so preferredWidth has to report the
    // unwrapped length, while the height counts the wrapped lines.
    Text* t = MakeText("恭喜获得现金红包，可以提现到微信零钱", {300, 400});
    EXPECT_GT(t->preferredWidth(), 300.0f);
    EXPECT_GT(t->preferredHeight(), 80.0f);  // several lines at 300 wide
    UIGeometry g;
    t->Populate(g);
    ASSERT_FALSE(g.Empty());
    const engine::Rect wrapped = Bounds(g);
    EXPECT_LE(wrapped.width, 300.0f + 1.0f);
    EXPECT_NEAR(wrapped.x + wrapped.width / 2, 0.0f, 25.0f);  // centred
    EXPECT_NEAR(wrapped.y + wrapped.height / 2, 0.0f, 25.0f);

    t->alignment = TextAnchor::UpperLeft;
    // Cleared so that the second measurement holds no vertices of the centred text.
    g.Clear();
    t->Populate(g);
    const engine::Rect topLeft = Bounds(g);
    // The 300 x 400 rect is centred on its pivot, which puts its left edge at -150 and its top at
    // 200.
    EXPECT_NEAR(topLeft.x, -150.0f, 8.0f);
    EXPECT_NEAR(topLeft.y + topLeft.height, 200.0f, 12.0f);
}

TEST_F(TextWidgetTest, FitWidthSizesTheRectToTheUnwrappedText) {
    Text* t = MakeText("抵制不良游戏，拒绝盗版游戏", {100, 60});
    t->fitWidth = true;
    t->wrap = false;
    // The fit is applied by the layout pass. The rect starts 100 wide, so a width over 300 shows
    // that it grew to the text, rounded up to a whole unit.
    UISystem::Current().LayoutAll();
    const float width = RectTransform::Of(t->node())->rect().width;
    EXPECT_NEAR(width, std::ceil(t->preferredWidth()), 0.5f);
    EXPECT_GT(width, 300.0f);
}

TEST_F(TextWidgetTest, RichTextColoursAndOutlinesTheGlyphs) {
    Text* t = MakeText("<color=#FF0000>红</color>包", {400, 100});
    t->outline = 2;
    t->outlineColor = Color::Black();
    UIGeometry g;
    t->Populate(g);
    bool red = false, white = false, black = false;
    for (const UIVertex& v : g.vertices) {
        // Green is tested too because white also has full red. White is the colour of the
        // character outside the tag, and black can come from the outline alone.
        red = red || (v.color.r == 1 && v.color.g == 0);
        white = white || (v.color == Color::White());
        black = black || (v.color == Color::Black());
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(white);
    EXPECT_TRUE(black);
}

}  // namespace
}  // namespace engine::ui
