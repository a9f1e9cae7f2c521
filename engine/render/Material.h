/*
 * Combines a shader with property values and optional overrides of the render state. Queue and
 * blend come from the override if one is set and otherwise from the shader at the time of asking,
 * so they follow a change of shader. Depth writing in turn follows the queue unless it is
 * overridden.
 */
#pragma once
// A shader plus named float, colour and texture properties (each texture with its own offset
// and scale). Copying a material makes a private copy: later changes to either leave the other
// alone, while textures stay shared.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// The shader is never null: the constructor and SetShader refuse null, and the state getters rely
// on it without checking.
class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    // Declaring the copy operations leaves the class without implicit moves, so moving from a
    // material copies it and the source keeps its shader.
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::shared_ptr<Shader>& shader() const { return m_shader; }
    void SetShader(std::shared_ptr<Shader> shader);

    void SetFloat(const std::string& name, float value) { m_floats[name] = value; }
    float GetFloat(const std::string& name) const;  // 0 when unset
    void SetColor(const std::string& name, Color value) { m_colors[name] = value; }
    Color GetColor(const std::string& name) const;  // white when unset
    void SetTexture(const std::string& name, std::shared_ptr<TextureBase> texture);
    std::shared_ptr<TextureBase> GetTexture(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vector2 offset);
    void SetTextureScale(const std::string& name, Vector2 scale);
    Vector2 GetTextureOffset(const std::string& name) const;
    Vector2 GetTextureScale(const std::string& name) const;
    bool HasProperty(const std::string& name) const;

    // "_Color" and "_MainTex", the names the built-in shaders read.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    std::shared_ptr<TextureBase> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<TextureBase> texture) {
        SetTexture("_MainTex", std::move(texture));
    }

    // The argument of value_or is evaluated even when an override is set, so the shader is read
    // either way.
    int renderQueue() const { return m_queue.value_or(m_shader->renderQueue()); }
    void SetRenderQueue(int queue) { m_queue = queue; }
    platform::BlendMode blend() const { return m_blend.value_or(m_shader->blend()); }
    void SetBlend(platform::BlendMode blend) { m_blend = blend; }
    // Judged by the queue alone; the blend mode plays no part.
    bool transparent() const { return renderQueue() >= RenderQueue::kTransparent; }
    // Without an override, opaque materials write depth and transparent ones do not, so moving a
    // material to a transparent queue also turns its depth writing off.
    bool depthWrite() const { return m_depthWrite.value_or(!transparent()); }
    void SetDepthWrite(bool write) { m_depthWrite = write; }
    bool depthTest() const { return m_depthTest; }
    void SetDepthTest(bool test) { m_depthTest = test; }

    struct TextureSlot {
        std::shared_ptr<TextureBase> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    // These give the live maps, not copies, so later setter calls show through the references.
    const std::map<std::string, float>& floats() const { return m_floats; }
    const std::map<std::string, Color>& colors() const { return m_colors; }
    const std::map<std::string, TextureSlot>& textures() const { return m_textures; }

private:
    std::shared_ptr<Shader> m_shader;
    std::map<std::string, float> m_floats;
    std::map<std::string, Color> m_colors;
    std::map<std::string, TextureSlot> m_textures;
    std::optional<int> m_queue;
    std::optional<platform::BlendMode> m_blend;
    std::optional<bool> m_depthWrite;
    bool m_depthTest = true;
};

}  // namespace engine
