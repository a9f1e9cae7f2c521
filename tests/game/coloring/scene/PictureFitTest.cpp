#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/RenderSystem.h"
#include "game/coloring/scene/PictureFit.h"
#include "tests/game/coloring/scene/SceneFixture.h"

namespace scenetest {
namespace {

// The scene camera as each route leaves it before a picture opens: the game screen fits its
// field of view to the screen and stands back 28 units, a little low; the offline and
// authoring modes keep the default field of view 12 units away.
struct Route {
    const char* name;
    float fieldOfView;
    engine::Vector3 position;
};
constexpr Route kGameScreen{"game screen", 54.0f, {0, -1.6f, -28}};
constexpr Route kOffline{"offline / paint", 60.0f, {0, 0, -12}};

struct Extent {
    float left, bottom, right, top;  // screen pixels
};

class Fit : public SceneTest {
protected:
    Fit() { paint->fitCamera = true; }

    // The screen rectangle of the picture opened by `route`.
    Extent OpenedExtent(const Route& route, float w, float h) {
        camera->fieldOfView = route.fieldOfView;
        camera->node()->SetPosition(route.position);
        Build(GridPicture({kRed}, 8, w, h), nullptr, false);
        const engine::Vector3 lt = ScreenOf(paint->rectLeftTop);
        const engine::Vector3 rb = ScreenOf(paint->rectRightBottom);
        paint->Clear();
        host.RunFrames(1);
        return {lt.x, rb.y, rb.x, lt.y};
    }
};

TEST_F(Fit, PictureOpensFittedToThePictureAreaOnEveryRoute) {
    struct Screen {
        int w, h;
    };
    struct Picture {
        const char* name;
        float w, h;
    };
    for (const Screen screen : {Screen{1440, 2560}, Screen{1080, 2400}}) {
        engine::RenderSystem::Current().SetScreenSize(screen.w, screen.h);
        const float sw = static_cast<float>(screen.w);
        const float sh = static_cast<float>(screen.h);
        const float scale = sw / 1440.0f;  // both screens are narrower than the reference
        const float areaBottom = 300.0f * scale;
        const float areaTop = sh - 240.0f * scale;
        for (const Picture pic : {Picture{"wide", 1200, 800}, Picture{"square", 800, 800},
                                  Picture{"tall", 800, 1200}, Picture{"very tall", 800, 2000}}) {
            SCOPED_TRACE(std::string(pic.name) + " on " + std::to_string(screen.w) + " x " +
                         std::to_string(screen.h));
            const Extent game = OpenedExtent(kGameScreen, pic.w, pic.h);
            const Extent offline = OpenedExtent(kOffline, pic.w, pic.h);
            EXPECT_NEAR(game.left, offline.left, 0.5f);
            EXPECT_NEAR(game.bottom, offline.bottom, 0.5f);
            EXPECT_NEAR(game.right, offline.right, 0.5f);
            EXPECT_NEAR(game.top, offline.top, 0.5f);

            // Inside the area, centred on it, touching its sides or its top and bottom.
            EXPECT_NEAR(0.5f * (game.left + game.right), 0.5f * sw, 0.5f);
            EXPECT_NEAR(0.5f * (game.bottom + game.top), 0.5f * (areaBottom + areaTop), 0.5f);
            EXPECT_GE(game.left, -0.5f);
            EXPECT_GE(game.bottom, areaBottom - 0.5f);
            EXPECT_LE(game.top, areaTop + 0.5f);
            const bool fillsWidth = std::abs(game.right - game.left - sw) < 0.5f;
            const bool fillsHeight =
                std::abs(game.top - game.bottom - (areaTop - areaBottom)) < 0.5f;
            EXPECT_TRUE(fillsWidth || fillsHeight);
            if (pic.h <= pic.w) {
                EXPECT_TRUE(fillsWidth);
            }
        }
    }
}

}  // namespace
}  // namespace scenetest
