/*
 * Supplies the materials, quad mesh and textures the picture is drawn with. Shaders, the digit
 * strip and the dissolve ramp are created on first use and kept in a Library held by the current
 * World, so they are shared by everything drawn in it. Materials and the quad are built anew on
 * each call, which lets a caller change one material's properties without touching another's.
 */
#include "game/coloring/scene/PaintMaterials.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Shader.h"
#include "engine/text/TextSystem.h"
#include "game/coloring/scene/BlockPattern.h"
#include "game/coloring/scene/DigitStrip.h"
#include "game/framework/utils/Log.h"

namespace PaintMaterials {
namespace {

struct Library {
    std::shared_ptr<engine::Shader> block;
    std::shared_ptr<engine::Shader> highlight;
    std::shared_ptr<engine::Shader> grey;
    std::shared_ptr<engine::Shader> label;
    std::shared_ptr<engine::Shader> quad;
    std::shared_ptr<engine::Shader> pattern;
    std::shared_ptr<engine::Texture> digits;
    bool digitsFromFont = false;
    std::shared_ptr<engine::Texture> ramp;
};

std::shared_ptr<engine::Shader> Make(const char* name, const char* fragment) {
    return std::make_shared<engine::Shader>(
        name, engine::BuiltInShaderSource("unlit.vert"), engine::BuiltInShaderSource(fragment),
        engine::RenderQueue::kTransparent, platform::BlendMode::Alpha);
}

Library& Current() {
    Library& lib = engine::World::Current().Service<Library>();
    // The block shader stands for the whole set: all six are created together the first time any
    // of them is needed.
    if (!lib.block) {
        lib.block = Make("Paint/Block", "paint_mix.frag");
        lib.highlight = Make("Paint/PieceHighlight", "paint_piece_highlight.frag");
        lib.grey = Make("Paint/PieceGrey", "paint_piece_grey.frag");
        lib.label = Make("Paint/Label", "paint_label.frag");
        lib.quad = Make("Paint/Quad", "paint_quad.frag");
        lib.pattern = Make("Paint/Pattern", "paint_pattern.frag");
    }
    return lib;
}

// Turns depth testing and writing off, so draw order alone decides what covers what. Blending is
// not changed here: the shaders from Make already use alpha blending. White is the neutral
// starting _Color, which a caller may override.
std::shared_ptr<engine::Material> Unblended(std::shared_ptr<engine::Shader> shader) {
    auto mat = std::make_shared<engine::Material>(std::move(shader));
    mat->SetDepthTest(false);
    mat->SetDepthWrite(false);
    mat->SetColor("_Color", engine::Color{1, 1, 1, 1});
    return mat;
}

// The patterns' ink over the paper: a soft grey the number labels stay readable over.
constexpr engine::Color kPatternInk{0.30f, 0.30f, 0.36f, 0.45f};

// Label ink: the dark brown-grey the labels are drawn in over the base image.
constexpr engine::Color32 kLabelInk{55, 55, 60, 255};

const char* const kNoFontMessage =
    "number labels are left out: no font for the digit strip (set COLORGAME_FONT to a font "
    "file, or install the Noto Sans CJK fonts)";

}  // namespace

std::shared_ptr<engine::Material> Block() {
    return Unblended(Current().block);
}

std::shared_ptr<engine::Material> Piece(bool highlight) {
    Library& lib = Current();
    auto mat = Unblended(highlight ? lib.highlight : lib.grey);
    // A piece starts whole: CShowOne writes 1 - 20t² here during the dissolve, which is also 1 at
    // t = 0. The ramp texture is shared, while its offset is set on each piece's own material.
    mat->SetFloat("_Amount", 1.0f);
    mat->SetTexture("_DissolveSrc", DissolveRamp());
    return mat;
}

std::shared_ptr<engine::Material> Label() {
    auto mat = Unblended(Current().label);
    mat->SetMainTexture(DigitStrip());
    return mat;
}

std::shared_ptr<engine::Material> Pattern() {
    auto mat = Unblended(Current().pattern);
    mat->SetMainTexture(block_pattern::Atlas());
    mat->SetFloat("_Kinds", static_cast<float>(block_pattern::kKinds));
    mat->SetColor("_Color", kPatternInk);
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
    // Both triangles share the diagonal from corner 0 to corner 3 and run clockwise with x right
    // and y up. Keep the two windings alike when reordering the indices.
    const std::uint32_t idx[] = {0, 3, 1, 3, 0, 2};
    mesh->SetVertices(v);
    mesh->SetColors(c);
    mesh->SetUVs(0, uv);
    mesh->SetTriangles(idx);
    return mesh;
}

std::shared_ptr<engine::Texture> DigitStrip() {
    Library& lib = Current();
    // A strip made from the font is final. A blank one is reused only while the text system is not
    // ready, so the warning below is not repeated on each call, and the first call after a font
    // arrives builds the real strip. Label materials made before that keep the blank texture they
    // were given.
    if (lib.digits && (lib.digitsFromFont || !engine::TextSystem::Current().ready())) {
        return lib.digits;
    }
    engine::TextSystem& text = engine::TextSystem::Current();
    if (text.ready()) {
        // Make throws when the digits cannot be drawn; the assignment is then skipped and the
        // cache stays as it was.
        lib.digits = paint_digits::Make(text.font(), kLabelInk);
        lib.digitsFromFont = true;
    } else {
        // Runs without a font (most tests) still build labels; they just show no ink.
        GameLog::Current().Warning(kNoFontMessage);
        lib.digits = paint_digits::MakeBlank();
    }
    return lib.digits;
}

// Builds a round gradient, dark in the middle and bright at the corners, once per World.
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
            // The half-texel shift measures from texel centres, which keeps the ramp symmetric.
            // Texel (32, 32) lies about 0.011 from the middle and gets value 4; texel (0, 0) lies
            // about 0.696 away and gets 251.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / kCornerDistance);
            const auto v = static_cast<std::uint8_t>(std::lround(r * 255.0f));
            tex->SetPixel(x, y, engine::Color32{v, v, v, 255});
        }
    }
    tex->Apply();
    // Stored only after Apply, so later calls get the finished texture.
    lib.ramp = tex;
    return tex;
}

}  // namespace PaintMaterials
