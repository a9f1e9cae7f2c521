#pragma once
// Text services of the World: the font and line breaker the platform supplies, the glyph
// atlas and the material text is drawn with. Texts need SetBackend before they can be built.

#include <memory>

#include "engine/render/Material.h"
#include "engine/text/GlyphAtlas.h"
#include "platform/api/Font.h"

namespace engine {

class TextSystem {
public:
    TextSystem();

    static TextSystem& Current();

    // Both stay the caller's and must outlive their use.
    void SetBackend(platform::FontFace* font, platform::LineBreaker* breaker);
    bool ready() const { return m_font && m_breaker; }
    // Throw std::logic_error when no backend was set.
    platform::FontFace& font() const;
    platform::LineBreaker& breaker() const;

    GlyphAtlas& atlas() { return m_atlas; }
    // The shared text material, kept pointing at the atlas's current texture.
    const std::shared_ptr<Material>& material();

private:
    platform::FontFace* m_font = nullptr;
    platform::LineBreaker* m_breaker = nullptr;
    GlyphAtlas m_atlas;
    std::shared_ptr<Material> m_material;
};

}  // namespace engine
