#pragma once
// Base of everything a canvas draws: a colour, whether it catches pointer rays, and the
// triangles it fills in its rect. Graphics draw in hierarchy order within their canvas (later
// siblings and children on top), which is also the order rays look at them, topmost first.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/UIGeometry.h"

namespace engine::ui {

class RectTransform;
class Canvas;

class Graphic : public Component, public tween::IColorTarget {
public:
    Graphic();

    Color color = Color::White();
    // Multiplies the colour when drawn; selectables tint their target graphic with it.
    Color tint = Color::White();
    bool raycastTarget = true;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    RectTransform& rectTransform() const;
    // The root canvas this graphic draws on, or null.
    Canvas* canvas() const;

    // Triangles in the node's rect space; nothing by default.
    virtual void Populate(UIGeometry& out) { (void)out; }
    // The material the canvas draws this graphic with.
    virtual std::shared_ptr<Material> DrawMaterial();
    // Whether a point in the node's rect space hits this graphic.
    virtual bool HitLocal(Vector2 local) const;

    // The canvas's per-graphic mesh.
    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }

protected:
    void Awake() override;

private:
    std::shared_ptr<Mesh> m_mesh;
};

// Materials of UI draws, one per texture (null: plain vertex colour), in the current World.
std::shared_ptr<Material> UIMaterialFor(const std::shared_ptr<TextureBase>& texture);

}  // namespace engine::ui
