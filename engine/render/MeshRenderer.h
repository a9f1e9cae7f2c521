#pragma once
// Draws a mesh with a material at its node's transform. Draw order within a camera: render
// queue, then sorting layer, then sorting order, then distance (opaque near to far,
// transparent far to near).

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    int sortingLayer = 0;
    int sortingOrder = 0;

    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        m_material = std::move(material);
        m_ownsMaterial = false;
    }
    // The renderer's own copy of its material, made on first call; changes to it affect only
    // this renderer.
    Material& material();

    // Called as a camera gathers what it draws, before the mesh is looked at: renderers whose
    // mesh depends on the camera (particles facing it) build it here.
    virtual void WillRender(const Camera& camera) { (void)camera; }
    // Where the mesh is drawn: the node's transform, unless the mesh is built in world space.
    virtual Matrix4x4 DrawMatrix() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> m_material;
    bool m_ownsMaterial = false;
};

}  // namespace engine
