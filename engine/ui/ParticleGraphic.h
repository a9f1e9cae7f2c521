#pragma once
// Draws the particle system on its node as part of a canvas: in the canvas's drawing order
// (over the graphics before it, under those after it), as one mesh in one draw call. Quads are
// built in the node's rect space from wherever the system simulates (its own frame, the world
// or another node's frame), so a burst can live under any UI node. It never catches rays.

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::fx {
class ParticleSystem;
}

namespace engine::ui {

class ParticleGraphic : public Graphic {
public:
    ParticleGraphic();

    // The picture each particle shows; null: the soft white dot. Particles are tinted by their
    // own colour times the graphic's colour.
    std::shared_ptr<Sprite> sprite;

    void Populate(UIGeometry& out) override;
    std::shared_ptr<Material> DrawMaterial() override;
    bool HitLocal(Vector2 local) const override;
};

}  // namespace engine::ui
