#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/coloring/scene/InputRoot.h"
#include "tests/game/coloring/scene/SceneFixture.h"

namespace scenetest {
namespace {

// The desktop's mouse wheel over a shown picture, through the game's gesture input.
class MouseZoom : public SceneTest {
protected:
    void SetUp() override {
        Build(GridPicture({kRed, kBlue}));
        input = engine::Node::Create("InputRoot")->AddComponent<InputRoot>();
        input->paintRoot = paint;
        input->InitInputRoot();
        host.RunFrames(1);
    }
    float Zoom() const { return paint->neonRoot->localScale().x; }
    engine::Vector3 Root() const { return paint->neonRoot->localPosition(); }
    void Wheel(engine::Vector2 at, float notches) {
        host.touches().Wheel({at.x, at.y}, notches);
        host.RunFrames(1);
    }
    // The picture point (root-local) under a screen point.
    engine::Vector3 PictureAt(engine::Vector2 screen) const {
        const float depth = std::fabs(paint->neonRoot->position().z - camera->node()->position().z);
        return paint->neonRoot->InverseTransformPoint(
            camera->ScreenToWorldPoint({screen.x, screen.y, depth}));
    }
    engine::Vector3 ScreenOfPicture(engine::Vector3 local) const {
        return camera->WorldToScreenPoint(paint->neonRoot->TransformPoint(local));
    }

    InputRoot* input = nullptr;
    static constexpr engine::Vector2 kPointer{900, 1500};
};

TEST_F(MouseZoom, WheelUpThenDownZoomsAboutThePointerAndBack) {
    const engine::Vector3 under = PictureAt(kPointer);
    const engine::Vector3 start = Root();
    Wheel(kPointer, 1);
    EXPECT_FLOAT_EQ(Zoom(), 1.15f);
    const engine::Vector3 stays = ScreenOfPicture(under);
    EXPECT_NEAR(stays.x, kPointer.x, 0.05f) << "the point under the pointer stays put";
    EXPECT_NEAR(stays.y, kPointer.y, 0.05f);
    host.RunFrames(10);  // the follow has nothing to catch up
    EXPECT_NEAR(ScreenOfPicture(under).x, kPointer.x, 0.05f);

    Wheel(kPointer, 2);
    Wheel(kPointer, -3);
    EXPECT_NEAR(Zoom(), 1.0f, 1e-5f);
    EXPECT_NEAR(Root().x, start.x, 1e-4f);
    EXPECT_NEAR(Root().y, start.y, 1e-4f);
    EXPECT_NEAR(ScreenOfPicture(under).y, kPointer.y, 0.05f);
}

TEST_F(MouseZoom, WheelStopsAtTheCameraLimits) {
    struct Case {
        float from;
        float notches;
        float to;
    };
    for (const Case c : {Case{1.05f, -1, 1.0f}, Case{3.0f, -40, 1.0f}, Case{14.0f, 1, 15.0f},
                         Case{2.0f, 40, 15.0f}}) {
        paint->neonRoot->SetLocalScale({c.from, c.from, c.from});
        Wheel(kPointer, c.notches);
        EXPECT_FLOAT_EQ(Zoom(), c.to) << c.from << " by " << c.notches;
    }
}

TEST_F(MouseZoom, AfterAHintAtFullZoomTheWheelZoomsOut) {
    // A hint's flight to full zoom, from here to here.
    paint->hintFromPos = Root();
    paint->hintPos = Root();
    paint->sizeFrom = Zoom();
    paint->hinttime = static_cast<float>(engine::Time::Current().time);
    paint->hinted = true;
    host.Advance(1.1);  // the flight lasts a second
    ASSERT_FALSE(paint->hinted);
    ASSERT_FLOAT_EQ(Zoom(), PaintRoot::kHintZoom);

    const engine::Vector3 under = PictureAt(kPointer);
    Wheel(kPointer, -1);
    EXPECT_FLOAT_EQ(Zoom(), PaintRoot::kHintZoom / 1.15f);
    EXPECT_NEAR(ScreenOfPicture(under).x, kPointer.x, 0.05f);
    Wheel(kPointer, -30);
    EXPECT_FLOAT_EQ(Zoom(), 1.0f);
}

TEST_F(MouseZoom, CtrlDragZoomsInSmallStepsBothWays) {
    // The window's ctrl-drag: two fingers about the press whose distance follows the drag
    // (200 px, doubling per 150 px dragged up). 60 px up over half a second, then back down.
    for (const float points : {60.0f, -60.0f}) {
        const float before = Zoom();
        const float factor = std::exp2(points / 150.0f);
        host.touches().Pinch({kPointer.x, kPointer.y}, 200.0f, 200.0f * factor, 0.5, 30);
        float last = Zoom();
        for (int frame = 0; frame < 36; ++frame) {
            host.RunFrames(1);
            const float step = Zoom() / last;
            EXPECT_LT(std::fabs(std::log(step)), 0.03f) << "no jump at frame " << frame;
            EXPECT_GE(points > 0 ? step : 1.0f / step, 1.0f) << "one way only";
            last = Zoom();
        }
        // All of it but the pinch's threshold (the first steps, which start it).
        EXPECT_NEAR(std::log(Zoom() / before), std::log(factor), 0.05f) << points;
    }
}

TEST_F(MouseZoom, AQuickReleasedDragFlingsThePictureOn) {
    paint->neonRoot->SetLocalScale({4, 4, 4});  // room to travel
    // A mouse flick: motion every 8 ms, the last ones and the release handled in one frame.
    const double t0 = host.clock().Now() + 0.001;
    const int id = host.touches().NewFingerId();
    host.touches().Schedule({id, platform::TouchPhase::Began, 700, 1200, t0});
    for (int i = 1; i <= 4; ++i) {
        host.touches().Schedule(
            {id, platform::TouchPhase::Moved, 700.0f + 25.0f * i, 1200, t0 + 0.008 * i});
    }
    host.touches().Schedule({id, platform::TouchPhase::Ended, 800, 1200, t0 + 0.032});
    host.Advance(0.04);
    ASSERT_TRUE(input->swiped);
    float last = paint->moveToTargetV3.x;
    for (int frame = 0; frame < 20; ++frame) {
        host.RunFrames(1);
        EXPECT_GT(paint->moveToTargetV3.x, last) << "still moving at frame " << frame;
        last = paint->moveToTargetV3.x;
    }
}

}  // namespace
}  // namespace scenetest
