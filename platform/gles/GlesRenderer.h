/*
 * Declares a renderer that hands out GpuHandle numbers for its meshes, textures, shaders and
 * render targets and keeps the objects behind them in one map per kind. Callers create resources
 * first, then draw between BeginPass and EndPass inside a frame. The map entries, the offscreen
 * screen and the state of the current pass all belong to this one object.
 */
#pragma once
// OpenGL ES 3.0 implementation of platform::Renderer, shared by the desktop window and the
// headless host. It needs a current GLES 3 context on the calling thread for its whole life.
// A backend: may use platform/api and the outside library it wraps; the app chooses it.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/api/Renderer.h"

namespace platform {

class GlesRenderer final : public Renderer {
public:
    enum class Screen {
        DefaultFramebuffer,  // a window's back buffer
        Offscreen,           // an internal render target sized by BeginFrame (headless)
    };

    explicit GlesRenderer(Screen screen);
    // Has to be defined where Mesh, Texture, Shader and Target are complete types, because
    // destroying the maps deletes them through unique_ptr.
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    bool IsNull() const override { return false; }

    GpuHandle CreateMesh() override;
    void UploadChannel(GpuHandle mesh, VertexChannel channel, int components,
                       std::span<const float> data) override;
    void UpdateChannel(GpuHandle mesh, VertexChannel channel, int components,
                       std::size_t firstVertex, std::span<const float> data) override;
    void UploadIndices(GpuHandle mesh, std::span<const std::uint32_t> indices) override;
    void DestroyMesh(GpuHandle mesh) override;
    // DeferredScreenRenderer takes a returned 0 from either clone call as "no copy was made" and
    // draws its recording instead.
    GpuHandle CloneMesh(GpuHandle mesh) override;
    GpuHandle CloneTexture(GpuHandle texture) override;

    GpuHandle CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) override;
    void UpdateTexture(GpuHandle texture, int x, int y, int width, int height,
                       std::span<const std::uint8_t> rgba) override;
    void SetSampling(GpuHandle texture, TextureFilter filter, TextureWrap wrap) override;
    Image ReadTexture(GpuHandle texture) override;
    void DestroyTexture(GpuHandle texture) override;

    GpuHandle CreateShader(const std::string& vertexSource,
                           const std::string& fragmentSource) override;
    void DestroyShader(GpuHandle shader) override;

    GpuHandle CreateRenderTarget(int width, int height, bool depth, int samples) override;
    GpuHandle RenderTargetTexture(GpuHandle target) const override;
    void DestroyRenderTarget(GpuHandle target) override;

    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginPass(const PassDesc& pass) override;
    void Draw(const DrawItem& item) override;
    void EndPass() override;
    void EndFrame() override;
    void Finish() override;

    Image ReadPixels(GpuHandle target) override;

    RendererStats Stats() const override { return m_stats; }

    // The GL renderer and version strings, for logs ("llvmpipe ...").
    static std::string Describe();

private:
    // Only named here, so code that includes this header needs no GL headers.
    struct Mesh;
    struct Texture;
    struct Shader;
    struct Target;

    // These lookups return references, so an unknown handle cannot be reported to the caller as
    // null.
    Mesh& MeshAt(GpuHandle handle);
    Texture& TextureAt(GpuHandle handle);
    Shader& ShaderAt(GpuHandle handle);
    Target& TargetAt(GpuHandle handle);
    const Target* TargetFor(GpuHandle handle) const;
    void BindTargetForDrawing(const Target* target);
    // GLES 3.0 cannot sample a multisampled renderbuffer as a texture; its samples must first be
    // blitted into a single-sample image.
    void ResolveTarget(const Target& target);
    void MakeTarget(Target& target, int width, int height, bool depth, int samples);
    void FreeTarget(Target& target);
    void TrimFlipBuffer();

    Screen m_screen;
    // Starts at 1, which leaves 0 free for "none" or the screen. DeferredScreenRenderer keys byte
    // counts by bare handle, so a mesh and a texture must not share a number.
    GpuHandle m_nextHandle = 1;
    std::unordered_map<GpuHandle, std::unique_ptr<Mesh>> m_meshes;
    std::unordered_map<GpuHandle, std::unique_ptr<Texture>> m_textures;
    std::unordered_map<GpuHandle, std::unique_ptr<Shader>> m_shaders;
    std::unordered_map<GpuHandle, std::unique_ptr<Target>> m_targets;
    // Kept outside m_targets, so no handle in that map names it.
    std::unique_ptr<Target> m_offscreenScreen;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    // 0 is not a name GL generates for a texture, so it can mean "none yet".
    unsigned m_whiteTexture = 0;
    // Owns nothing: freeing the Target it points at while it is set would leave it dangling.
    const Target* m_passTarget = nullptr;
    bool m_inPass = false;
    Matrix m_viewProjection{};
    std::vector<std::uint8_t> m_flipBuffer;
    RendererStats m_stats;
};

}  // namespace platform
