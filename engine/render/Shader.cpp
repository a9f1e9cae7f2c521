/*
 * Keeps shader sources on the CPU and compiles them when a draw first syncs them with a renderer.
 * The library looks up a name among the shaders it has already made, then in the built-in table,
 * and caches what it builds, so users of one World share a single Shader and its compiled program.
 * A new GPU context leads to a new compile from the kept sources.
 */
#include "engine/render/Shader.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

namespace {
struct BuiltIn {
    const char* name;
    const char* vertex;
    const char* fragment;
    int queue;
    platform::BlendMode blend;
};

// Each row holds name, vertex file, fragment file, queue and blend mode. Three rows share one
// vertex source; the two Unlit rows that use unlit.frag differ only in queue and blending.
constexpr BuiltIn kBuiltIns[] = {
    {"Unlit/Color", "unlit_simple.vert", "unlit.frag", RenderQueue::kGeometry,
     platform::BlendMode::Opaque},
    {"Unlit/Transparent", "unlit_simple.vert", "unlit.frag", RenderQueue::kTransparent,
     platform::BlendMode::Alpha},
    {"Unlit/PaintMix", "unlit.vert", "paint_mix.frag", RenderQueue::kGeometry,
     platform::BlendMode::Opaque},
    {"UI/Text", "unlit_simple.vert", "text.frag", RenderQueue::kTransparent,
     platform::BlendMode::Alpha},
};
}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               int renderQueue, platform::BlendMode blend)
    : m_name(std::move(name)),
      m_vertex(std::move(vertexSource)),
      m_fragment(std::move(fragmentSource)),
      m_queue(renderQueue),
      m_blend(blend) {}

Shader::~Shader() {
    // The context may have lost its renderer by now, in which case there is nothing to call.
    if (m_gpu && m_gpu->renderer && m_handle != 0) {
        m_gpu->renderer->DestroyShader(m_handle);
    }
}

platform::GpuHandle Shader::Sync(const GpuContextPtr& gpu) {
    if (!gpu || !gpu->renderer) {
        return 0;
    }
    if (m_gpu != gpu || m_handle == 0) {
        if (m_gpu && m_gpu->renderer && m_handle != 0) {
            m_gpu->renderer->DestroyShader(m_handle);
        }
        // Cleared before compiling, so a failed compile leaves 0 and the next Sync() tries again
        // instead of returning a stale handle.
        m_handle = 0;
        m_gpu = gpu;
        try {
            m_handle = gpu->renderer->CreateShader(m_vertex, m_fragment);
        } catch (const platform::RendererError& error) {
            // Rethrown as the same type with the shader's name in front, since the renderer was
            // given only the sources.
            throw platform::RendererError("shader \"" + m_name + "\": " + error.what());
        }
    }
    return m_handle;
}

std::shared_ptr<Shader> ShaderLibrary::Get(const std::string& name) {
    if (auto it = m_shaders.find(name); it != m_shaders.end()) {
        return it->second;
    }
    for (const BuiltIn& builtIn : kBuiltIns) {
        if (name == builtIn.name) {
            auto shader = std::make_shared<Shader>(name, BuiltInShaderSource(builtIn.vertex),
                                                   BuiltInShaderSource(builtIn.fragment),
                                                   builtIn.queue, builtIn.blend);
            m_shaders.emplace(name, shader);
            return shader;
        }
    }
    // Only built-in names can be found; a Shader constructed directly is not entered in the
    // library.
    throw std::out_of_range("no built-in shader named \"" + name + "\"");
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    return World::Current().Service<ShaderLibrary>().Get(name);
}

}  // namespace engine
