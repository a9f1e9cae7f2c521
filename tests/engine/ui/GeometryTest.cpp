/*
 * Checks the triangles made for UI shapes without drawing them. Geometry comes either from a quad
 * cut by ClipToRect or from an Image that fills a UIGeometry through Populate. Area adds up the
 * triangles, and bounds on the vertices show that the shape also lies in the right place.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UIGeometry.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

// Sums half the absolute cross product of two edges of each triangle, in x and y only. Winding
// does not matter, but overlapping triangles count twice. Writing the bound as i + 2 < size keeps
// an empty index list from wrapping below zero.
float Area(const UIGeometry& g) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Vector3 a = g.vertices[g.indices[i]].position;
        const Vector3 b = g.vertices[g.indices[i + 1]].position;
        const Vector3 c = g.vertices[g.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST(UIGeometryTest, ClippingKeepsTheInsideAndInterpolatesTextureCoordinates) {
    UIGeometry quad;
    quad.AddQuad({0, 0}, {100, 100}, {0, 0}, {1, 1}, Color::White());
    const UIGeometry clipped = ClipToRect(quad, Rect{50, -20, 100, 70});  // x 50..150, y -20..50
    // The quad and the rect share x 50 to 100 and y 0 to 50, an area of 2500.
    EXPECT_NEAR(Area(clipped), 50.0f * 50.0f, 1e-2f);
    for (const UIVertex& v : clipped.vertices) {
        EXPECT_GE(v.position.x, 50.0f - 1e-4f);
        EXPECT_LE(v.position.y, 50.0f + 1e-4f);
        // The quad maps 0..100 to 0..1, so a vertex made by the cut must carry its position
        // divided by 100.
        EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-5f);
        EXPECT_NEAR(v.uv.y, v.position.y / 100.0f, 1e-5f);
    }
    EXPECT_TRUE(ClipToRect(quad, Rect{200, 200, 10, 10}).Empty());
}

struct ImageGeometryTest : ::testing::Test, testing::UiFixture {};

// Radial fills go by angle, so whole quarters are where the area share is exact.
TEST_F(ImageGeometryTest, FillsCoverTheirShareOfTheRect) {
    Node* n = Rect("bar", {200, 100});
    auto* image = n->AddComponent<Image>();
    image->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {{FillMethod::Horizontal, 0, 0.3f}, {FillMethod::Vertical, 1, 0.6f},
                          {FillMethod::Radial360, 0, 0.25f}, {FillMethod::Radial360, 2, 0.75f},
                          {FillMethod::Radial360, 3, 1.0f},  {FillMethod::Horizontal, 0, 0.0f}};
    // The same image is set up again for each case, with a fresh geometry each time. The full area
    // is 20000, so 0.3 must give 6000 and an amount of 0 must give no area.
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        UIGeometry g;
        image->Populate(g);
        const float expected = 200.0f * 100.0f * c.amount;
        EXPECT_NEAR(Area(g), expected, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
    }
}

TEST_F(ImageGeometryTest, RadialFillFromTheBottomGoesClockwiseThroughTheLeft) {
    Node* n = Rect("dial", {100, 100});
    auto* image = n->AddComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    image->SetFillAmount(0.25f);
    UIGeometry g;
    image->Populate(g);
    // A quarter clockwise from straight down is the lower-left quarter.
    for (const UIVertex& v : g.vertices) {
        // The rect is centred on the origin, so the lower-left quarter has no positive x or y
        // beyond rounding.
        EXPECT_LE(v.position.x, 1e-3f);
        EXPECT_LE(v.position.y, 1e-3f);
    }
}

TEST_F(ImageGeometryTest, SlicedBordersShrinkTogetherInASmallRect) {
    Node* n = Rect("pill", {40, 200});
    auto* image = n->AddComponent<Image>();
    // Two borders of 30 need 60 units, but the rect is 40 wide. Unshrunk, they would cross over
    // and add overlapping area; shrunk, the pieces still tile 40 * 200 = 8000.
    image->cornerRadius = 30;  // no sprite: the rounded stand-in, drawn sliced
    UIGeometry g;
    image->Populate(g);
    EXPECT_NEAR(Area(g), 40.0f * 200.0f, 1e-2f);
    for (const UIVertex& v : g.vertices) {
        EXPECT_GE(v.position.x, -20.0f - 1e-4f);
        EXPECT_LE(v.position.x, 20.0f + 1e-4f);
    }
}

}  // namespace
}  // namespace engine::ui
