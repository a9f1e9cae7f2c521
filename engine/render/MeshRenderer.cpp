/*
 * Gives a renderer its own material on demand, takes the draw matrix from its node, and enters or
 * removes the renderer in the current render system's list.
 */
#include "engine/render/MeshRenderer.h"

#include <stdexcept>

#include "engine/core/Node.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!m_material) {
        throw std::logic_error("MeshRenderer::material(): set a shared material first");
    }
    // The copy replaces the shared pointer, so sharedMaterial() returns it too until
    // SetSharedMaterial() clears the flag.
    if (!m_ownsMaterial) {
        m_material = std::make_shared<Material>(*m_material);
        m_ownsMaterial = true;
    }
    return *m_material;
}

Matrix4x4 MeshRenderer::DrawMatrix() const {
    return node()->localToWorld();
}

void MeshRenderer::OnEnable() {
    RenderSystem::Current().Register(this);
}
void MeshRenderer::OnDisable() {
    if (RenderSystem* system = RenderSystem::Find()) {
        system->Unregister(this);
    }
}

}  // namespace engine
