/*
 * Draws the particles of the ParticleSystem on the same node as canvas quads, so they layer with
 * other graphics. It adds no geometry without a system or live particles, and rays pass through
 * it.
 */
#include "engine/ui/ParticleGraphic.h"

#include "engine/core/Node.h"
#include "engine/fx/ParticleQuads.h"
#include "engine/fx/ParticleSystem.h"

namespace engine::ui {

ParticleGraphic::ParticleGraphic() {
    raycastTarget = false;
}

bool ParticleGraphic::HitLocal(Vector2 local) const {
    (void)local;
    return false;
}

std::shared_ptr<Material> ParticleGraphic::DrawMaterial() {
    // Populate makes the same test, so the sprite's coordinates are used only with its own
    // texture; the default texture gets the full 0 to 1 range.
    if (sprite && sprite->texture()) {
        return UIMaterialFor(sprite->texture());
    }
    return UIMaterialFor(fx::DefaultParticleTexture());
}

void ParticleGraphic::Populate(UIGeometry& out) {
    const fx::ParticleSystem* system = GetComponent<fx::ParticleSystem>();
    if (!system || system->particleCount() == 0) {
        return;
    }
    // Local simulation is already in this node's space; skip the round trip through the world.
    const Matrix4x4 toNode = system->SpaceNode() == node()
                                 ? Matrix4x4::Identity()
                                 : node()->worldToLocal() * system->SimulationToWorld();
    // Built once from the matrix and shared by all particles in the loop.
    const fx::ParticleQuadFrame frame = fx::ParticleQuadFrame::Make(toNode);
    Vector2 uvMin{0, 0};
    Vector2 uvMax{1, 1};
    if (sprite && sprite->texture()) {
        uvMin = sprite->UvAt(0, 0);
        uvMax = sprite->UvAt(sprite->size().x, sprite->size().y);
    }
    const Vector2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (const fx::Particle& p : system->particles()) {
        const fx::ParticleQuad quad = fx::QuadOf(p, frame);
        const Color c = p.color * color;
        // Indices go in before the vertices, because the current vertex count is the index of this
        // quad's first corner.
        fx::AppendQuadIndices(out.indices, static_cast<std::uint32_t>(out.vertices.size()));
        for (int i = 0; i < 4; ++i) {
            out.vertices.push_back({quad.corners[i], uv[i], c});
        }
    }
}

}  // namespace engine::ui
