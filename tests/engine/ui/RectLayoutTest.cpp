/*
 * Checks, with worked numbers, how anchors, pivot, size delta and offsets become a node's local
 * position and rect, and how a root canvas scales to the screen. Values set on a RectTransform are
 * read back at once, while a resized parent, a node moved directly or a new screen size is read
 * after UISystem's LayoutAll. Data runs both ways: the layout places the node, and a node moved
 * directly gets a new anchored position. The scale formula is tested alone first, then through a
 * canvas.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

// The leading :: is needed: inside engine::ui a plain testing means engine::ui::testing, where
// UiFixture lives, and not GoogleTest's namespace.
struct RectLayoutTest : ::testing::Test, testing::UiFixture {};

TEST_F(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectInItsParent) {
    // The parent sits off the canvas centre, so a child position worked out in canvas space
    // instead of the parent's space would miss the expected values.
    Node* parent = Rect("parent", {1000, 600}, {100, 50});
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vector2 expectPos;   // local position of the pivot in the parent
        Vector2 expectSize;  // the rect's size
    };
    // The parent's rect runs from (-500, -300) to (500, 300).
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {10, 20},
         {10, 20},
         {200, 100}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {30, -40}, {-470, 260}, {200, 100}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-100, -60},
         {0, 0},
         {0, 0},
         {900, 540}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 150}, {0, 0}, {0, 300}, {1000, 150}},
        {"pivot at the right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0.5f},
         {200, 100},
         {0, 0},
         {0, 0},
         {200, 100}},
    };
    // For the top left corner the anchor point is (-500, 300), and adding (30, -40) gives (-470,
    // 260). When stretched, the size delta is added to the parent's size: 1000 - 100 = 900 and 600
    // - 60 = 540.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Rect(c.name, {0, 0}, {0, 0}, parent);
        RectTransform& rt = *RectTransform::Of(n);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchored);
        EXPECT_FLOAT_EQ(n->localPosition().x, c.expectPos.x);
        EXPECT_FLOAT_EQ(n->localPosition().y, c.expectPos.y);
        EXPECT_FLOAT_EQ(rt.rect().width, c.expectSize.x);
        EXPECT_FLOAT_EQ(rt.rect().height, c.expectSize.y);
        // The rect is measured from the pivot, so its left edge is -100 for a centred pivot on a
        // width of 200 and -200 for a pivot at the right.
        EXPECT_FLOAT_EQ(rt.rect().x, -c.pivot.x * c.expectSize.x);
    }
}

TEST_F(RectLayoutTest, OffsetsMoveEdgesAndParentResizeReflowsStretchedChildren) {
    Node* parent = Rect("parent", {1000, 600});
    Node* child = Rect("child", {0, 0}, {0, 0}, parent);
    RectTransform& rt = *RectTransform::Of(child);
    rt.Stretch();
    // Offsets count from the anchored edges: left -500 + 20 = -480, right 500 - 40 = 460, bottom
    // -300 + 10 = -290, top 300 - 30 = 270.
    rt.SetOffsetMin({20, 10});
    rt.SetOffsetMax({-40, -30});
    EXPECT_FLOAT_EQ(rt.rect().width, 940);
    EXPECT_FLOAT_EQ(rt.rect().height, 560);
    EXPECT_FLOAT_EQ(child->localPosition().x, -10);  // centre between -480 and 460
    EXPECT_FLOAT_EQ(child->localPosition().y, -10);

    // The margins stay and the size follows: the edges become -980 and 960, so the width is 1940
    // and the centre is still -10.
    RectTransform::Of(parent)->SetSizeDelta({2000, 600});
    UISystem::Current().LayoutAll();
    EXPECT_FLOAT_EQ(rt.rect().width, 1940);
    EXPECT_FLOAT_EQ(child->localPosition().x, -10);
}

TEST_F(RectLayoutTest, AMoveFromOutsideBecomesTheAnchoredPosition) {
    Node* parent = Rect("parent", {1000, 600});
    Node* child = Rect("child", {100, 100}, {0, 0}, parent);
    RectTransform& rt = *RectTransform::Of(child);
    // Both anchors on the bottom left corner put the reference point at (-500, -300), so a local
    // position of (-400, -250) reads back as (100, 50).
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({50, 50});
    EXPECT_FLOAT_EQ(child->localPosition().x, -450);
    // A tween moves the node itself; the layout keeps that place and reports it.
    child->SetLocalPosition({-400, -250, 0});
    UISystem::Current().LayoutAll();
    EXPECT_FLOAT_EQ(child->localPosition().x, -400);
    EXPECT_FLOAT_EQ(rt.anchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(rt.anchoredPosition().y, 50);
}

TEST(CanvasScalerTest, ScaleMatchesWidthHeightOrTheirLogMix) {
    CanvasScaler scaler;
    scaler.referenceResolution = {1440, 2560};
    struct Case {
        float match, w, h, expect;
    };
    const Case cases[] = {{0, 1080, 1920, 0.75f},
                          {1, 1080, 2340, 2340.0f / 2560.0f},
                          {0, 1080, 2340, 0.75f},
                          {0.5f, 720, 2560, 0.70710678f}};
    // Match 0 takes the width ratio, 1080 / 1440, and match 1 the height ratio. In the last case
    // the ratios are 0.5 and 1; their mix in log space is sqrt(0.5) = 0.7071, where a plain
    // average would give 0.75.
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.w, c.h), c.expect, 1e-5f)
            << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(RectLayoutTest, RootCanvasCoversTheScreenInCanvasUnits) {
    // Width and height both halve the reference here, so the scale is 0.5 whichever side the
    // scaler matches.
    auto* scaler = canvasNode->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1440, 2560};
    RenderSystem::Current().SetScreenSize(720, 1280);
    UISystem::Current().LayoutAll();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(RectTransform::Of(canvasNode)->rect().width, 1440);
    EXPECT_FLOAT_EQ(RectTransform::Of(canvasNode)->rect().height, 2560);
    // The bottom right corner: (720 - 360) / 0.5 = 720 and (0 - 640) / 0.5 = -1280, with y counted
    // upwards from the bottom of the screen.
    const Vector2 p = canvas->ScreenToCanvas({720, 0});
    EXPECT_FLOAT_EQ(p.x, 720);
    EXPECT_FLOAT_EQ(p.y, -1280);
}

}  // namespace
}  // namespace engine::ui
