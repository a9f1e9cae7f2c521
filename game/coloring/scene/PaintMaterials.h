#pragma once
// The picture scene's materials and their textures: block layers, the two piece looks, the
// number labels, the back quads. Shaders are made once per World; materials are fresh copies.

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace PaintMaterials {

// Engine layers of the scene's draw classes.
inline constexpr int kLayerNeon = 12;
inline constexpr int kLayerNeonBlock = 13;  // "neonBlock"
inline constexpr int kLayerNeonOther = 14;  // "neonOther": never drawn

// Draw order inside the picture (all blended, no depth test): back to front.
inline constexpr int kOrderBack = 0;
inline constexpr int kOrderLine = 1;
inline constexpr int kOrderLayer = 2;
inline constexpr int kOrderPiece = 3;
inline constexpr int kOrderPattern = 4;  // the colour-blind aid, over the selected colour's veil
inline constexpr int kOrderLabel = 5;

// Vertex colour over the base image ("_Emission") where the second channel's w is 1.
std::shared_ptr<engine::Material> Block();
// [0] the highlighted checker, [1] the grey veil; both dissolve with "_Amount".
std::shared_ptr<engine::Material> Piece(bool highlight);
// The digit strip, ten digits of width 0.1 each.
std::shared_ptr<engine::Material> Label();
// The colour-blind aid's patterns over unpainted blocks (see BlockPattern.h): the vertex
// colour's red picks the pattern, "_MainTex"'s scale is tiles per picture uv unit.
std::shared_ptr<engine::Material> Pattern();
// A quad showing "_Emission" (white when none) tinted by "_Color".
std::shared_ptr<engine::Material> Quad();

// A unit quad centred on the origin, texture coordinates 0 to 1, white.
std::shared_ptr<engine::Mesh> UnitQuad();

// The label texture: the text font's digits 0 to 9 side by side, dark on transparent (see
// DigitStrip.h), made once the text system has a font. Without one the strip is blank, with
// one warning in the log: labels are left out as other texts are.
std::shared_ptr<engine::Texture> DigitStrip();
// Radial ramp: 0 at the centre rising to 1 at the corners, for the fill's dissolve.
std::shared_ptr<engine::Texture> DissolveRamp();

}  // namespace PaintMaterials
