#pragma once
// A sprite drawn simple (stretched), sliced (borders kept, centre stretched) or filled
// (horizontally, vertically or radially up to fillAmount). Without a sprite it draws a solid
// rounded rectangle of cornerRadius in its colour, so unskinned widgets still look finished.

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
// 2 top, 3 left.
enum class FillOrigin { Origin0 = 0, Origin1 = 1, Origin2 = 2, Origin3 = 3 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0.0f;

    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);

    // The sprite's size in pixels (zero without a sprite).
    Vector2 naturalSize() const;
    // Sizes the rect to the sprite.
    void SetNativeSize();

    void Populate(UIGeometry& out) override;
    std::shared_ptr<Material> DrawMaterial() override;

private:
    // The sprite to draw: the real one or the rounded stand-in.
    std::shared_ptr<Sprite> Source() const;
    void PopulateSimple(UIGeometry& out, const Rect& r, const Sprite* s);
    void PopulateSliced(UIGeometry& out, const Rect& r, const Sprite& s);
    void PopulateFilled(UIGeometry& out, const Rect& r, const Sprite* s);

    float m_fillAmount = 1.0f;
};

}  // namespace engine::ui
