/*
 * Stores a material's named properties in one map per kind and gives defaults for names that were
 * not set. Setters create the entry they need, while getters only look names up, so reading never
 * adds a property. A texture shares one slot with its offset and scale, and these can be set in
 * any order.
 */
#include "engine/render/Material.h"

#include <stdexcept>

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : m_shader(std::move(shader)) {
    if (!m_shader) {
        throw std::invalid_argument("a material needs a shader");
    }
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (!shader) {
        // Thrown before the member is touched, so a failed call leaves the material with its old
        // shader.
        throw std::invalid_argument("a material needs a shader");
    }
    m_shader = std::move(shader);
}

float Material::GetFloat(const std::string& name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& name) const {
    auto it = m_colors.find(name);
    return it == m_colors.end() ? Color::White() : it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<TextureBase> texture) {
    // Replaces only the texture; an offset or scale already set under this name stays. A new slot
    // starts at offset 0, 0 and scale 1, 1.
    m_textures[name].texture = std::move(texture);
}

std::shared_ptr<TextureBase> Material::GetTexture(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.texture;
}

void Material::SetTextureOffset(const std::string& name, Vector2 offset) {
    // May create a slot that has no texture yet; GetTexture then returns null although HasProperty
    // returns true.
    m_textures[name].offset = offset;
}

void Material::SetTextureScale(const std::string& name, Vector2 scale) {
    m_textures[name].scale = scale;
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? Vector2{0, 0} : it->second.offset;
}

Vector2 Material::GetTextureScale(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? Vector2{1, 1} : it->second.scale;
}

bool Material::HasProperty(const std::string& name) const {
    return m_floats.count(name) != 0 || m_colors.count(name) != 0 || m_textures.count(name) != 0;
}

}  // namespace engine
