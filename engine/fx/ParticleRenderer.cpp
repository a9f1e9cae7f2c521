/*
 * Rebuilds one mesh from the live particles when a camera is about to draw it. WillRender compares
 * the render system's frame count with the last one built, so further cameras in that frame reuse
 * quads turned towards the first. Build writes corners in world space, which is why DrawMatrix is
 * the identity. SetSprite supplies the material and the uv rect that Build reads.
 */
#include "engine/fx/ParticleRenderer.h"

#include "engine/core/Node.h"
#include "engine/fx/ParticleQuads.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace engine::fx {

void ParticleRenderer::Awake() {
    if (!mesh) {
        mesh = std::make_shared<Mesh>();
    }
    // A material assigned before Awake is kept; the dot is set only when there is none.
    if (!sharedMaterial()) {
        SetSprite(nullptr);
    }
}

// Each call makes a new material, so settings changed on the earlier one do not carry over. A new
// uvRect reaches the mesh at its next build.
void ParticleRenderer::SetSprite(std::shared_ptr<TextureBase> texture, Rect uvRect) {
    auto material = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
    // Particles blend over each other and what is behind; they hide nothing.
    material->SetDepthWrite(false);
    material->SetMainTexture(texture ? std::move(texture) : DefaultParticleTexture());
    SetSharedMaterial(std::move(material));
    m_uvRect = uvRect;
}

void ParticleRenderer::WillRender(const Camera& camera) {
    const RenderSystem* rs = RenderSystem::Find();
    const std::uint64_t frame = rs ? rs->frameCount() : 0;
    if (frame == m_builtFrame && mesh) {
        return;
    }
    m_builtFrame = frame;
    if (!mesh) {
        mesh = std::make_shared<Mesh>();
    }
    if (const ParticleSystem* system = GetComponent<ParticleSystem>()) {
        Build(*system, camera);
    } else {
        // Without this the quads of a particle system that has been removed would stay in the
        // mesh.
        mesh->Clear();
    }
}

void ParticleRenderer::Build(const ParticleSystem& system, const Camera& camera) {
    const Node* eye = camera.node();
    // Normalised so that scale on the camera's node does not change the size of the particles.
    const Vector3 right = eye ? eye->TransformVector({1, 0, 0}).Normalized() : Vector3{1, 0, 0};
    const Vector3 up = eye ? eye->TransformVector({0, 1, 0}).Normalized() : Vector3{0, 1, 0};
    const ParticleQuadFrame frame = ParticleQuadFrame::Make(system.SimulationToWorld(), right, up);
    const Vector2 uv[4] = {{m_uvRect.x, m_uvRect.y},
                           {m_uvRect.x + m_uvRect.width, m_uvRect.y},
                           {m_uvRect.x + m_uvRect.width, m_uvRect.y + m_uvRect.height},
                           {m_uvRect.x, m_uvRect.y + m_uvRect.height}};
    m_positions.clear();
    m_colors.clear();
    m_uvs.clear();
    m_indices.clear();
    for (const Particle& p : system.particles()) {
        const ParticleQuad quad = QuadOf(p, frame);
        // The base index is read before the corners are pushed: the third particle gets 8, and so
        // the triangles 8, 9, 10 and 8, 10, 11.
        AppendQuadIndices(m_indices, static_cast<std::uint32_t>(m_positions.size()));
        for (int i = 0; i < 4; ++i) {
            m_positions.push_back(quad.corners[i]);
            m_colors.push_back(p.color);
            m_uvs.push_back(uv[i]);
        }
    }
    mesh->Clear();
    mesh->SetVertices(m_positions);
    mesh->SetColors(m_colors);
    mesh->SetUVs(0, m_uvs);
    mesh->SetTriangles(m_indices);
}

}  // namespace engine::fx
