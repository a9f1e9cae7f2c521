#include "game/coloring/scene/PaintMaterials.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Shader.h"

namespace PaintMaterials {
namespace {

struct Library {
    std::shared_ptr<engine::Shader> block;
    std::shared_ptr<engine::Shader> highlight;
    std::shared_ptr<engine::Shader> grey;
    std::shared_ptr<engine::Shader> label;
    std::shared_ptr<engine::Shader> quad;
    std::shared_ptr<engine::Texture> digits;
    std::shared_ptr<engine::Texture> ramp;
};

std::shared_ptr<engine::Shader> Make(const char* name, const char* fragment) {
    return std::make_shared<engine::Shader>(
        name, engine::BuiltInShaderSource("unlit.vert"), engine::BuiltInShaderSource(fragment),
        engine::RenderQueue::kTransparent, platform::BlendMode::Alpha);
}

Library& Current() {
    Library& lib = engine::World::Current().Service<Library>();
    if (!lib.block) {
        lib.block = Make("Paint/Block", "paint_mix.frag");
        lib.highlight = Make("Paint/PieceHighlight", "paint_piece_highlight.frag");
        lib.grey = Make("Paint/PieceGrey", "paint_piece_grey.frag");
        lib.label = Make("Paint/Label", "paint_label.frag");
        lib.quad = Make("Paint/Quad", "paint_quad.frag");
    }
    return lib;
}

std::shared_ptr<engine::Material> Unblended(std::shared_ptr<engine::Shader> shader) {
    auto mat = std::make_shared<engine::Material>(std::move(shader));
    mat->SetDepthTest(false);
    mat->SetDepthWrite(false);
    mat->SetColor("_Color", engine::Color{1, 1, 1, 1});
    return mat;
}

// Seven segments per digit: a top, b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle.
constexpr int kDigitCount = 10;
constexpr std::array<std::uint8_t, kDigitCount> kSegments = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111};

}  // namespace

std::shared_ptr<engine::Material> Block() {
    return Unblended(Current().block);
}

std::shared_ptr<engine::Material> Piece(bool highlight) {
    Library& lib = Current();
    auto mat = Unblended(highlight ? lib.highlight : lib.grey);
    mat->SetFloat("_Amount", 1.0f);
    mat->SetTexture("_DissolveSrc", DissolveRamp());
    return mat;
}

std::shared_ptr<engine::Material> Label() {
    auto mat = Unblended(Current().label);
    mat->SetMainTexture(DigitStrip());
    return mat;
}

std::shared_ptr<engine::Material> Quad() {
    return Unblended(Current().quad);
}

std::shared_ptr<engine::Mesh> UnitQuad() {
    auto mesh = std::make_shared<engine::Mesh>();
    const engine::Vector3 v[] = {
        {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    const engine::Vector2 uv[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const engine::Color c[] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    const std::uint32_t idx[] = {0, 3, 1, 3, 0, 2};
    mesh->SetVertices(v);
    mesh->SetColors(c);
    mesh->SetUVs(0, uv);
    mesh->SetTriangles(idx);
    return mesh;
}

std::shared_ptr<engine::Texture> DigitStrip() {
    Library& lib = Current();
    if (lib.digits) {
        return lib.digits;
    }
    constexpr int kW = 40;  // one digit cell
    constexpr int kH = 64;
    constexpr int kT = 6;                                          // stroke
    constexpr int kX0 = 9, kX1 = 31, kY0 = 6, kYm = 32, kY1 = 58;  // segment frame, top-down
    auto tex = std::make_shared<engine::Texture>(kW * kDigitCount, kH);
    const engine::Color32 ink{55, 55, 60, 255};
    auto fill = [&](int cell, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                tex->SetPixel(cell * kW + x, y, ink);
            }
        }
    };
    for (int d = 0; d < kDigitCount; ++d) {
        const unsigned s = kSegments[static_cast<std::size_t>(d)];
        const int h = kT / 2;
        if (s & 1u)
            fill(d, kX0, kY0 - h, kX1, kY0 + h);  // a
        if (s & 2u)
            fill(d, kX1 - h, kY0 - h, kX1 + h, kYm + h);  // b
        if (s & 4u)
            fill(d, kX1 - h, kYm - h, kX1 + h, kY1 + h);  // c
        if (s & 8u)
            fill(d, kX0, kY1 - h, kX1, kY1 + h);  // d
        if (s & 16u)
            fill(d, kX0 - h, kYm - h, kX0 + h, kY1 + h);  // e
        if (s & 32u)
            fill(d, kX0 - h, kY0 - h, kX0 + h, kYm + h);  // f
        if (s & 64u)
            fill(d, kX0, kYm - h, kX1, kYm + h);  // g
    }
    tex->SetWrapMode(engine::WrapMode::Repeat);
    tex->Apply();
    lib.digits = tex;
    return tex;
}

std::shared_ptr<engine::Texture> DissolveRamp() {
    Library& lib = Current();
    if (lib.ramp) {
        return lib.ramp;
    }
    constexpr int kSize = 64;
    constexpr float kCornerDistance = 0.7072f;  // centre to corner of the unit square
    auto tex = std::make_shared<engine::Texture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / kCornerDistance);
            const auto v = static_cast<std::uint8_t>(std::lround(r * 255.0f));
            tex->SetPixel(x, y, engine::Color32{v, v, v, 255});
        }
    }
    tex->Apply();
    lib.ramp = tex;
    return tex;
}

}  // namespace PaintMaterials
