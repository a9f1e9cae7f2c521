#pragma once
// Where the scene camera stands so that a picture at zoom 1 fills the picture area of the game
// screen: the band between the top buttons and the palette, as wide as the screen. Every route
// that opens a picture (the game screen, offline, the authoring mode) gets the same fit, worked
// out from the screen size and the picture when the scene is built, whatever camera distance
// or field of view the route started with.

#include "engine/core/Math.h"

namespace engine {
class Camera;
}

struct PictureFit {
    // The game screen's layout in its reference resolution: the top bar and the palette bar.
    static constexpr float kReferenceWidth = 1440.0f;
    static constexpr float kReferenceHeight = 2560.0f;
    static constexpr float kTopBarHeight = 240.0f;
    static constexpr float kPaletteBarHeight = 300.0f;

    // The picture area in screen pixels (origin bottom left) of a screen of w x h pixels, the
    // bars scaled as the canvas scales them.
    struct Area {
        float left = 0, bottom = 0, width = 0, height = 0;
    };
    static Area AreaFor(float w, float h);

    // Screen pixels per world unit at zoom 1 for a picture of `size` world units in `area`.
    static float PixelsPerUnit(const Area& area, engine::Vector2 size);

    // Places `camera` (looking along +z) so that a picture of `size` centred on `centre` (world)
    // fills the picture area of its screen: a perspective camera keeps its field of view and
    // moves to the distance that gives the fit, an orthographic one takes the matching size.
    // Nothing happens without a screen size.
    static void Apply(engine::Camera& camera, engine::Vector2 size, engine::Vector3 centre);
};
