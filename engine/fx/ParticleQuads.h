#pragma once
// How a particle becomes a quad: four corners around its position along two drawing axes,
// sized and turned as the particle is; and the soft white dot particles show when no sprite is
// given. The scene renderer and the canvas graphic both build their meshes from these.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/fx/Particle.h"
#include "engine/render/Texture.h"

namespace engine::fx {

// The space a mesh is built in, seen from the simulation space.
struct ParticleQuadFrame {
    Matrix4x4 toTarget;      // simulation space -> mesh space
    Vector3 right{1, 0, 0};  // drawing axes in mesh space, unit length
    Vector3 up{0, 1, 0};
    float scale = 1.0f;  // mesh units per simulation unit: sizes are in simulation units

    // Takes the scale from how toTarget stretches the simulation's x and y axes.
    static ParticleQuadFrame Make(const Matrix4x4& toTarget, Vector3 right = {1, 0, 0},
                                  Vector3 up = {0, 1, 0});
};

struct ParticleQuad {
    Vector3 corners[4];  // counter-clockwise from the lower left, as uv (0,0) (1,0) (1,1) (0,1)
};

ParticleQuad QuadOf(const Particle& p, const ParticleQuadFrame& frame);

// The two triangles of the quad whose first corner is vertex `first`.
inline void AppendQuadIndices(std::vector<std::uint32_t>& indices, std::uint32_t first) {
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// A white disc, opaque over its inner half and fading to clear at its rim; one per World.
std::shared_ptr<Texture> DefaultParticleTexture();

}  // namespace engine::fx
