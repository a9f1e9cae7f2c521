/*
 * Keeps the World's font, line breaker, glyph atlas and text material together; the backend
 * getters throw until SetBackend has supplied non-null pointers.
 */
#include "engine/text/TextSystem.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

TextSystem::TextSystem() : m_material(std::make_shared<Material>(Shader::Find("UI/Text"))) {}

TextSystem& TextSystem::Current() {
    return World::Current().Service<TextSystem>();
}

void TextSystem::SetBackend(platform::FontFace* font, platform::LineBreaker* breaker) {
    m_font = font;
    m_breaker = breaker;
}

platform::FontFace& TextSystem::font() const {
    if (!m_font) {
        throw std::logic_error(
            "no font: call TextSystem::SetBackend with the platform's font first");
    }
    return *m_font;
}

platform::LineBreaker& TextSystem::breaker() const {
    if (!m_breaker) {
        throw std::logic_error("no line breaker: call TextSystem::SetBackend first");
    }
    return *m_breaker;
}

const std::shared_ptr<Material>& TextSystem::material() {
    // Compared on each call, so a texture the atlas has replaced since the last one is bound here;
    // merely holding on to the returned pointer does not refresh it.
    if (m_material->mainTexture() != m_atlas.texture()) {
        m_material->SetMainTexture(m_atlas.texture());
    }
    return m_material;
}

}  // namespace engine
