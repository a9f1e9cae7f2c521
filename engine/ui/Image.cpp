/*
 * Turns a sprite, or a generated rounded rectangle, into coloured quads or triangles. Source picks
 * the sprite for both DrawMaterial and Populate, so the texture coordinates always belong to the
 * texture being drawn. Populate first fits the rect to the sprite's aspect if asked, then hands it
 * to the simple, sliced or filled routine.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) {
    m_fillAmount = math::Clamp01(amount);
}

Vector2 Image::naturalSize() const {
    return sprite ? sprite->naturalSize() : Vector2{0, 0};
}

void Image::SetNativeSize() {
    if (sprite) {
        RectTransform& rt = rectTransform();
        rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->naturalSize().x);
        rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->naturalSize().y);
    }
}

// A real sprite wins over cornerRadius. With neither, the result is null and the image is a plain
// rectangle of vertex colour.
std::shared_ptr<Sprite> Image::Source() const {
    if (sprite) {
        return sprite;
    }
    if (cornerRadius > 0.0f) {
        return Sprite::RoundedRect(static_cast<int>(std::lround(cornerRadius)));
    }
    return nullptr;
}

std::shared_ptr<Material> Image::DrawMaterial() {
    std::shared_ptr<Sprite> s = Source();
    return UIMaterialFor(s ? std::static_pointer_cast<TextureBase>(s->texture()) : nullptr);
}

void Image::Populate(UIGeometry& out) {
    Rect r = rectTransform().rect();
    std::shared_ptr<Sprite> s = Source();
    if (preserveAspect && sprite && sprite->size().x > 0 && sprite->size().y > 0) {
        const float aspect = sprite->size().x / sprite->size().y;
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * rectTransform().pivot().x;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * rectTransform().pivot().y;
            r.height = h;
        }
    }
    ImageType drawType = type;
    if (!sprite && cornerRadius > 0.0f && type == ImageType::Simple) {
        drawType = ImageType::Sliced;
    }
    switch (drawType) {
        case ImageType::Simple:
            PopulateSimple(out, r, s.get());
            break;
        case ImageType::Sliced:
            if (s && s->border().Any()) {
                PopulateSliced(out, r, *s);
            } else {
                PopulateSimple(out, r, s.get());
            }
            break;
        case ImageType::Filled:
            PopulateFilled(out, r, s.get());
            break;
    }
}

void Image::PopulateSimple(UIGeometry& out, const Rect& r, const Sprite* s) {
    const Vector2 uv0 = s ? s->UvAt(0, 0) : Vector2{0, 0};
    const Vector2 uv1 = s ? s->UvAt(s->size().x, s->size().y) : Vector2{1, 1};
    out.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, uv0, uv1, color);
}

void Image::PopulateSliced(UIGeometry& out, const Rect& r, const Sprite& s) {
    SpriteBorder b = s.border();
    const float unit = 1.0f / s.pixelsPerUnit();
    b = {b.left * unit, b.bottom * unit, b.right * unit, b.top * unit};
    // Borders larger than the rect shrink together so the corners never overlap.
    const float sx = (b.left + b.right) > r.width ? r.width / (b.left + b.right) : 1.0f;
    const float sy = (b.bottom + b.top) > r.height ? r.height / (b.bottom + b.top) : 1.0f;
    // Borders of 30 on both sides of a rect 40 wide give sx = 2/3, so each takes 20 and the centre
    // column closes to zero width.
    const float xs[4] = {r.x, r.x + b.left * sx, r.x + r.width - b.right * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.bottom * sy, r.y + r.height - b.top * sy, r.y + r.height};
    const Vector2 size = s.size();
    // Texture coordinates use the unscaled borders in sprite pixels, so shrunken borders still
    // show their whole part of the sprite.
    const SpriteBorder px = s.border();
    const float us[4] = {0, px.left, size.x - px.right, size.x};
    const float vs[4] = {0, px.bottom, size.y - px.top, size.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            out.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, s.UvAt(us[i], vs[j]),
                        s.UvAt(us[i + 1], vs[j + 1]), color);
        }
    }
}

void Image::PopulateFilled(UIGeometry& out, const Rect& r, const Sprite* s) {
    const float amount = m_fillAmount;
    if (amount <= 0.0f) {
        return;
    }
    const Vector2 uv0 = s ? s->UvAt(0, 0) : Vector2{0, 0};
    const Vector2 uv1 = s ? s->UvAt(s->size().x, s->size().y) : Vector2{1, 1};
    // Coordinates follow the position in the full rect, so a partial fill uncovers the sprite
    // instead of squeezing it. The lower bound on the size avoids dividing by zero in an empty
    // rect.
    auto uvOf = [&](Vector2 p) {
        return Vector2{math::Lerp(uv0.x, uv1.x, (p.x - r.x) / std::max(r.width, 1e-6f)),
                       math::Lerp(uv0.y, uv1.y, (p.y - r.y) / std::max(r.height, 1e-6f))};
    };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vector2 lo{r.x, r.y};
        Vector2 hi{r.x + r.width, r.y + r.height};
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 0) {
                hi.x = r.x + r.width * amount;
            } else {
                lo.x = r.x + r.width * (1.0f - amount);
            }
        } else if (fillOrigin == 0) {
            hi.y = r.y + r.height * amount;
        } else {
            lo.y = r.y + r.height * (1.0f - amount);
        }
        out.AddQuad(lo, hi, uvOf(lo), uvOf(hi), color);
        return;
    }
    // Radial: a fan from the centre, measured in the rect's unit square so that the filled
    // share of the area is fillAmount whatever the aspect. Its rim runs along the edges, so the
    // corners inside the filled angle are the only points needed between the two ends.
    const Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Angles run anticlockwise from the right with y up, so -90 is the bottom edge's middle, where
    // origin 0 starts. A clockwise fill therefore has a negative sweep.
    const float startDeg[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = startDeg[std::clamp(fillOrigin, 0, 3)];
    const float sweep = 360.0f * amount * (fillClockwise ? -1.0f : 1.0f);
    auto rim = [&](float deg) {
        const float rad = deg * math::kDeg2Rad;
        const float dx = std::cos(rad);
        const float dy = std::sin(rad);
        // Scales the direction until its longer component is 0.5, which puts the point on the unit
        // square's edge. At 45 degrees both components reach 0.5, exactly the corner.
        const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vector2{c.x + dx * t * r.width, c.y + dy * t * r.height};
    };
    std::vector<float> angles{0.0f, sweep};
    const float cornerDeg[4] = {45.0f, 135.0f, 225.0f, 315.0f};
    for (float corner : cornerDeg) {
        for (int turn = -2; turn <= 2; ++turn) {
            // Tries each corner in several turns, as start plus sweep can leave 0 to 360. A
            // clockwise quarter from the bottom has start -90 and sweep -90; corner 225 with turn
            // -1 gives -45, so the bottom left corner is added. The strict comparisons leave out a
            // corner that coincides with an end, which would add an empty triangle.
            const float rel = corner + 360.0f * static_cast<float>(turn) - start;
            if ((sweep > 0 && rel > 0 && rel < sweep) || (sweep < 0 && rel < 0 && rel > sweep)) {
                angles.push_back(rel);
            }
        }
    }
    // Ascending order puts neighbouring rim points side by side and gives clockwise and
    // anticlockwise fills the same winding.
    std::sort(angles.begin(), angles.end());
    const UIVertex centre{{c.x, c.y, 0}, uvOf(c), color};
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vector2 a = rim(start + angles[i]);
        const Vector2 b = rim(start + angles[i + 1]);
        out.AddTriangle(centre, {{a.x, a.y, 0}, uvOf(a), color}, {{b.x, b.y, 0}, uvOf(b), color});
    }
}

}  // namespace engine::ui
