/*
 * Gives graphics their default rect, hit test and material. Awake and rectTransform both go
 * through RectTransform::Ensure, and HitLocal tests points against that rect. UIMaterialFor keeps
 * its cache as a service of the current World, so graphics with the same texture there share one
 * material.
 */
#include "engine/ui/Graphic.h"

#include <map>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Graphic::Graphic() : m_mesh(std::make_shared<Mesh>()) {}

void Graphic::Awake() {
    RectTransform::Ensure(node());
}

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Ensure(node());
}

Canvas* Graphic::canvas() const {
    return Canvas::RootOf(node());
}

std::shared_ptr<Material> Graphic::DrawMaterial() {
    return UIMaterialFor(nullptr);
}

bool Graphic::HitLocal(Vector2 local) const {
    return Contains(rectTransform().rect(), local);
}

namespace {
struct UIMaterials {
    std::map<const TextureBase*, std::shared_ptr<Material>> byTexture;
};
}  // namespace

// The texture's address is the key, so null has its own entry: the untextured material that the
// default DrawMaterial uses.
std::shared_ptr<Material> UIMaterialFor(const std::shared_ptr<TextureBase>& texture) {
    auto& cache = World::Current().Service<UIMaterials>().byTexture;
    auto it = cache.find(texture.get());
    if (it != cache.end()) {
        return it->second;
    }
    auto material = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
    // With depth neither tested nor written, draw order alone decides what ends up on top.
    material->SetDepthTest(false);
    material->SetDepthWrite(false);
    if (texture) {
        material->SetMainTexture(texture);
    }
    cache[texture.get()] = material;
    return material;
}

}  // namespace engine::ui
