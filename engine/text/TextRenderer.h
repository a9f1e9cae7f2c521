#pragma once
// Text drawn in the scene: lays out its (rich) text in a box, builds one mesh of glyph quads
// from the World's glyph atlas (outline quads first, under the fill) and draws it as a mesh
// renderer. The box is width x height pixels at pixelsPerUnit pixels per world unit, placed
// by its pivot at the node's origin.

#include <memory>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextSystem.h"

namespace engine {

class TextRenderer : public MeshRenderer {
public:
    TextRenderer();

    void SetText(std::string text);
    const std::string& text() const { return m_text; }
    void SetSettings(const TextSettings& settings);
    const TextSettings& settings() const { return m_settings; }
    void SetOutline(float pixels, Color color);
    void SetPixelsPerUnit(float pixelsPerUnit);
    void SetPivot(Vector2 pivot);  // (0, 0) bottom left of the box, (1, 1) top right

    // The laid-out glyphs and size of the last build.
    const TextLayoutResult& layout() const { return m_layout; }
    // Lays out and rebuilds the mesh now (also done whenever a property changes, and when
    // the atlas was emptied since the last build).
    void Rebuild();

protected:
    void LateUpdate() override;

private:
    std::string m_text;
    TextSettings m_settings;
    float m_outline = 0.0f;
    Color m_outlineColor = Color::Black();
    float m_pixelsPerUnit = 100.0f;
    Vector2 m_pivot{0.5f, 0.5f};
    TextLayoutResult m_layout;
    std::uint64_t m_atlasGeneration = ~std::uint64_t{0};
};

}  // namespace engine
