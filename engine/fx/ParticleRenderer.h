#pragma once
// Draws the particle system on its node in the scene: every live particle as a quad facing
// the camera, all in one mesh drawn in one draw call. The mesh is built in world space once per
// frame, for the first camera that draws it, into buffers kept from frame to frame. (Particles
// under a canvas draw through the UI's particle graphic instead.)

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine::fx {

class ParticleSystem;

class ParticleRenderer : public MeshRenderer {
public:
    // The picture each particle shows: a texture and the part of it in texture coordinates
    // (an atlas sprite's rect); null shows the soft white dot.
    void SetSprite(std::shared_ptr<TextureBase> texture, Rect uvRect = {});
    Rect uvRect() const { return m_uvRect; }

    void WillRender(const Camera& camera) override;
    Matrix4x4 DrawMatrix() const override { return Matrix4x4::Identity(); }

protected:
    void Awake() override;

private:
    void Build(const ParticleSystem& system, const Camera& camera);

    Rect m_uvRect;
    std::uint64_t m_builtFrame = ~std::uint64_t{0};
    std::vector<Vector3> m_positions;
    std::vector<Color> m_colors;
    std::vector<Vector2> m_uvs;
    std::vector<std::uint32_t> m_indices;
};

}  // namespace engine::fx
