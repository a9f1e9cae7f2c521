/*
 * Checks how the built picture is zoomed, panned, flung and centred. The tests call PaintRoot
 * directly or set the swipe fields of an InputRoot and let frames run. Pans and flings change
 * moveToTargetV3, the position the picture's root is to follow, so the tests often read that
 * target and not the root itself. Expected distances are converted from pixels through the camera,
 * at the fixture's depth of 12.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/coloring/scene/InputRoot.h"
#include "tests/game/coloring/scene/SceneFixture.h"

namespace scenetest {
namespace {

class View : public SceneTest {
protected:
    void SetUp() override { Build(GridPicture({kRed, kBlue})); }
    engine::Vector3 Root() const { return paint->neonRoot->localPosition(); }
    float Zoom() const { return paint->neonRoot->localScale().x; }
    // World length of a horizontal screen distance at the picture's depth.
    float WorldPerPixel() const {
        // The z value is the distance from the camera, which stands 12 units in front of the
        // picture.
        const engine::Vector3 a = camera->ScreenToWorldPoint({0, 0, 12});
        const engine::Vector3 b = camera->ScreenToWorldPoint({100, 0, 12});
        return (b.x - a.x) / 100.0f;
    }
};

TEST_F(View, PinchIsClampedToOneAndFifteen) {
    struct Case {
        float from, factor, to;
    };
    // 14 * 1.2 = 16.8 is cut to 15 and 1.1 * 0.5 = 0.55 is raised to 1, while 2 * 1.5 = 3 passes
    // unchanged.
    for (const Case c : {Case{14, 1.2f, 15}, Case{1.1f, 0.5f, 1}, Case{2, 1.5f, 3}}) {
        paint->neonRoot->SetLocalScale({c.from, c.from, c.from});
        paint->scaleTarget(c.factor, {720, 1280, 0});
        EXPECT_FLOAT_EQ(Zoom(), c.to) << c.from << " x " << c.factor;
    }
}

TEST_F(View, PinchKeepsThePointUnderTheFingers) {
    const engine::Vector3 focus{900, 1500, 0};
    const engine::Vector3 before = camera->ScreenToWorldPoint({focus.x, focus.y, 12});
    // The point is remembered in the picture's own coordinates, so after the zoom it must map back
    // to the same world position.
    const engine::Vector3 local = paint->neonRoot->InverseTransformPoint(before);
    paint->scaleCenter = true;
    paint->scaleTarget(2.0f, focus);
    const engine::Vector3 after = paint->neonRoot->TransformPoint(local);
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.y, before.y, 1e-4);
    // The follow target has to move along with the root, or the next frames would pull the picture
    // back from under the fingers.
    EXPECT_EQ(paint->moveToTargetV3, Root());
    EXPECT_FALSE(paint->scaleCenter);
}

TEST_F(View, PanStopsWithTheWidenedEdgeOnTheRectangle) {
    bool mvx = false;
    bool mvy = false;
    // At zoom 1 the widened left edge is 1.1 half-widths left of the centre: a pan of 5 units
    // to the right would pass the rectangle's left edge (-3.78).
    const float pixels = 5.0f / WorldPerPixel();
    paint->moveTarget({pixels, 0, 0}, mvx, mvy);
    EXPECT_TRUE(mvx);
    EXPECT_FALSE(mvy);
    // The target stops at 7.938 - 3.78 = 4.158 instead of the 5 asked for. mvx reports the stop,
    // and mvy stays false because nothing moved vertically.
    EXPECT_NEAR(paint->moveToTargetV3.x, -3.78f - (-3.78f * 2.1f), 1e-4);

    // A small pan moves freely.
    paint->moveToTargetV3 = {};
    paint->moveTarget({10, 0, 0}, mvx, mvy);
    EXPECT_FALSE(mvx);
    EXPECT_NEAR(paint->moveToTargetV3.x, 10 * WorldPerPixel(), 1e-4);
}

TEST_F(View, FollowCoversAboutHalfTheDistanceAFrame) {
    const engine::Vector3 next =
        PaintRoot::SuperSmoothLerp({0, 0, 0}, {0, 0, 0}, {10, 0, 0}, 100, 1.0f / 60);
    // The value fits exponential following at rate 100 of a target that itself glides from 0 to 10
    // within the frame: with 100 / 60 = 1.667, it is 10 - 6 + 6 * exp(-1.667) = 5.13.
    EXPECT_NEAR(next.x, 5.13f, 0.01);
    // When no time has passed the position must come back unchanged, however far away the targets
    // are.
    EXPECT_EQ(PaintRoot::SuperSmoothLerp({1, 2, 3}, {0, 0, 0}, {9, 9, 9}, 100, 0),
              (engine::Vector3{1, 2, 3}));
}

TEST_F(View, FlingTravelsHalfItsShareOfTheVelocity) {
    auto* input = engine::Node::Create("InputRoot")->AddComponent<InputRoot>();
    input->paintRoot = paint;
    paint->neonRoot->SetLocalScale({4, 4, 4});  // room to travel
    input->swiped = true;
    input->swipebtime = static_cast<float>(engine::Time::Current().time);
    input->swipe_v0 = {1000 * InputRoot::swipespd, 0, 0};
    // The deceleration equals the start velocity, so the fling ends after one second, and 1.2
    // seconds outlast it. The distance is half of the start velocity; the expected 100 pixels
    // correspond to a share of 0.2: 1000 * 0.2 / 2.
    input->swipe_a = -input->swipe_v0;
    host.Advance(1.2);
    EXPECT_FALSE(input->swiped);
    EXPECT_NEAR(paint->moveToTargetV3.x, 100 * WorldPerPixel(), 1e-3);
    EXPECT_NEAR(paint->moveToTargetV3.y, 0, 1e-5);
}

TEST_F(View, FlingIntoBothEdgesStopsAtOnce) {
    auto* input = engine::Node::Create("InputRoot")->AddComponent<InputRoot>();
    input->paintRoot = paint;
    input->swiped = true;
    input->swipebtime = static_cast<float>(engine::Time::Current().time);
    // The speed is so high that the first frame passes the limits both to the right and downwards.
    // The fling must end there, long before its velocity has run out.
    input->swipe_v0 = {1e6f, -1e6f, 0};
    input->swipe_a = -input->swipe_v0;
    host.RunFrames(1);
    EXPECT_FALSE(input->swiped);
}

TEST_F(View, NewTouchStopsTheFling) {
    auto* input = engine::Node::Create("InputRoot")->AddComponent<InputRoot>();
    input->paintRoot = paint;
    // Real touches are used here, so the input has to be initialised; the other fling tests set
    // the fields alone.
    input->InitInputRoot();
    host.touches().Tap({720, 1280});
    // The first tap gets time to finish, so it cannot be what stops the fling set up next.
    host.Advance(0.2);
    input->swiped = true;
    input->swipebtime = static_cast<float>(engine::Time::Current().time);
    // At this speed the fling covers about 5 pixels in a second and meets no edge, so it is the
    // new tap that ends it.
    input->swipe_v0 = {10, 0, 0};
    input->swipe_a = -input->swipe_v0;
    host.touches().Tap({720, 1280});
    host.RunFrames(2);
    EXPECT_FALSE(input->swiped);
}

TEST_F(View, CentringMovesOnlyAFinishedPicture) {
    paint->neonRoot->SetLocalScale({15, 15, 15});
    paint->neonRoot->SetLocalPosition({2, 1, 0});
    // Both follow positions are set to the root's place, so the picture is at rest and any
    // movement would come from centring.
    paint->oldWantTo = paint->moveToTargetV3 = {2, 1, 0};
    paint->ScaleIngCenter();
    EXPECT_FLOAT_EQ(paint->scalesizespd, 1.0f);
    host.Advance(0.5);
    EXPECT_EQ(Root(), (engine::Vector3{2, 1, 0}));  // unfinished: stays
    bool mvx = false;
    bool mvy = false;
    // The call returns true even though the pan is ignored, so the result alone does not tell that
    // the picture moved.
    EXPECT_TRUE(paint->moveTarget({50, 0, 0}, mvx, mvy));  // moves nothing while centring
    EXPECT_EQ(paint->moveToTargetV3, (engine::Vector3{2, 1, 0}));

    auto entry = Entry(2, {0, 1}, 100);
    // The entry's state is refreshed before the scene sees it, so that it counts as finished.
    entry->OnChangeState();
    paint->CurItemData = entry.get();
    paint->ScaleIngCenter();
    host.Advance(0.5);
    // Half a second in, the zoom is still on its way from 15 to 1; after 1.1 seconds it has
    // arrived, with the root back at the centre.
    EXPECT_GT(Zoom(), 1.0f);
    EXPECT_LT(Zoom(), 15.0f);
    host.Advance(0.6);
    EXPECT_FLOAT_EQ(Zoom(), 1.0f);
    EXPECT_NEAR(Root().x, 0.0f, 1e-5);
    EXPECT_TRUE(paint->scaleCenter);
}

TEST_F(View, RangeCorrectionPrefersLeftAndTop) {
    // Zooming by 2 about a position 10 units right would pull the left edge inside.
    const engine::Vector3 right = paint->GetRangePos({10, 0, 0}, 2);
    // At zoom 2 the half-width is 7.56, so the left edge would lie at 10 - 7.56 = 2.44, inside the
    // limit -3.78. Moving back by 6.22 gives 3.78.
    EXPECT_NEAR(right.x, 10 - (10 - 7.56f - -3.78f), 1e-4);
    const engine::Vector3 down = paint->GetRangePos({0, -10, 0}, 2);
    EXPECT_NEAR(down.y, -10 - (-10 + 7.56f - 3.78f), 1e-4);
    // Here the edges lie at -6.56 and 8.56 across and at -8.56 and 6.56 in height, all beyond the
    // limits, so the position comes back unchanged, z included.
    EXPECT_EQ(paint->GetRangePos({1, -1, 0.5f}, 2), (engine::Vector3{1, -1, 0.5f}));
}

}  // namespace
}  // namespace scenetest
