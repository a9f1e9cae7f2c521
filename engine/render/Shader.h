#pragma once
// A GLSL ES 3.00 program pair and the defaults materials take from it (queue, blending).
// The built-in shaders come from assets/shaders/ and are found by name.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/GpuContext.h"

namespace engine {

// Draw order of the queues: lower queues draw first.
namespace RenderQueue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kTransparent = 3000;  // and above: blended, drawn far to near
inline constexpr int kOverlay = 4000;
}  // namespace RenderQueue

class Shader {
public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource,
           int renderQueue = RenderQueue::kGeometry,
           platform::BlendMode blend = platform::BlendMode::Opaque);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& name() const { return m_name; }
    int renderQueue() const { return m_queue; }
    platform::BlendMode blend() const { return m_blend; }

    // Compiles on first use with a renderer; throws platform::RendererError when it does not.
    platform::GpuHandle Sync(const GpuContextPtr& gpu);

    // A built-in shader by name ("Unlit/Color", "Unlit/Transparent", "Unlit/PaintMix",
    // "UI/Text"); throws std::out_of_range naming the unknown shader.
    static std::shared_ptr<Shader> Find(const std::string& name);

private:
    std::string m_name;
    std::string m_vertex;
    std::string m_fragment;
    int m_queue;
    platform::BlendMode m_blend;
    GpuContextPtr m_gpu;
    platform::GpuHandle m_handle = 0;
};

// The World's built-in shaders, made on first request.
class ShaderLibrary {
public:
    std::shared_ptr<Shader> Get(const std::string& name);

private:
    std::unordered_map<std::string, std::shared_ptr<Shader>> m_shaders;
};

// Sources embedded from assets/shaders/ at build time, by file name ("unlit.vert").
const std::string& BuiltInShaderSource(const std::string& fileName);

}  // namespace engine
