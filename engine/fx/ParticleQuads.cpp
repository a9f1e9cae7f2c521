/*
 * Turns a particle into four corner points in the space its mesh is built in, and paints the
 * fallback dot picture. A caller makes one frame with Make for a whole batch and passes it to
 * QuadOf for each particle, so the matrix's stretch is measured once. The dot is painted on first
 * request and then shared through a service of the current World.
 */
#include "engine/fx/ParticleQuads.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine::fx {

ParticleQuadFrame ParticleQuadFrame::Make(const Matrix4x4& toTarget, Vector3 right, Vector3 up) {
    ParticleQuadFrame frame;
    frame.toTarget = toTarget;
    frame.right = right;
    frame.up = up;
    const float sx = toTarget.MultiplyVector({1, 0, 0}).Magnitude();
    const float sy = toTarget.MultiplyVector({0, 1, 0}).Magnitude();
    // One averaged factor keeps quads square under uneven scaling: stretches of 2 and 4 give 3.
    frame.scale = 0.5f * (sx + sy);
    return frame;
}

ParticleQuad QuadOf(const Particle& p, const ParticleQuadFrame& frame) {
    const Vector3 centre = frame.toTarget.MultiplyPoint3x4(p.position);
    const float half = 0.5f * p.size * frame.scale;
    Vector3 r = frame.right * half;
    Vector3 u = frame.up * half;
    if (p.rotation != 0.0f) {
        const float c = std::cos(p.rotation * math::kDeg2Rad);
        const float s = std::sin(p.rotation * math::kDeg2Rad);
        // Both new axes need the old r, so the turned one waits in a temporary. At 90 degrees r
        // becomes u and u becomes -r.
        const Vector3 turnedR = r * c + u * s;
        u = u * c - r * s;
        r = turnedR;
    }
    return {{centre - r - u, centre + r - u, centre + r + u, centre - r + u}};
}

namespace {

constexpr int kDotSide = 64;

struct DefaultParticleTextures {
    std::shared_ptr<Texture> dot;
};

std::shared_ptr<Texture> MakeDot() {
    auto texture = std::make_shared<Texture>(kDotSide, kDotSide);
    const float half = 0.5f * kDotSide;
    for (int y = 0; y < kDotSide; ++y) {
        for (int x = 0; x < kDotSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Smoothstep from the rim (r = 1) to half the radius.
            const float t = math::Clamp01((1.0f - r) / 0.5f);
            // At r = 0.75, t and alpha are both 0.5, stored as 128. Beyond the rim t clamps to 0,
            // which leaves the square's corners clear.
            const float alpha = t * t * (3.0f - 2.0f * t);
            texture->SetPixel(x, y,
                              {255, 255, 255, static_cast<std::uint8_t>(alpha * 255.0f + 0.5f)});
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace

std::shared_ptr<Texture> DefaultParticleTexture() {
    auto& cache = World::Current().Service<DefaultParticleTextures>();
    if (!cache.dot) {
        cache.dot = MakeDot();
    }
    return cache.dot;
}

}  // namespace engine::fx
