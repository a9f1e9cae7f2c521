#pragma once
// The GPU behind the engine's render model. The engine keeps meshes, textures and materials on
// the CPU side and hands this interface plain buffers and per-draw state; backends are the
// OpenGL ES 3 renderer (window and headless) and a null renderer for logic-only runs.

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/api/Image.h"

namespace platform {

// 0 means "none" for every handle; the screen is render target 0.
using GpuHandle = std::uint32_t;

enum class VertexChannel : std::uint8_t { Position, Color, Uv0, Uv1 };
inline constexpr int kVertexChannelCount = 4;

enum class TextureFilter : std::uint8_t { Nearest, Linear };
enum class TextureWrap : std::uint8_t { Clamp, Repeat };
enum class BlendMode : std::uint8_t { Opaque, Alpha, Premultiplied };

class RendererError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Matrices are column-major, as GL takes them.
using Matrix = std::array<float, 16>;

struct UniformFloat {
    const char* name;
    float value;
};
struct UniformVector {
    const char* name;
    std::array<float, 4> value;
};
struct TextureBinding {
    const char* name;  // sampler name; "<name>_ST" receives offset/scale
    GpuHandle texture;
    std::array<float, 4> scaleOffset;  // scale x, scale y, offset x, offset y
};

struct DrawItem {
    GpuHandle mesh = 0;
    GpuHandle shader = 0;
    Matrix model{};
    std::span<const UniformFloat> floats;
    std::span<const UniformVector> vectors;
    std::span<const TextureBinding> textures;
    BlendMode blend = BlendMode::Opaque;
    bool depthTest = true;
    bool depthWrite = true;
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;  // 0 draws every index from indexStart
};

struct PassDesc {
    GpuHandle target = 0;           // 0: the screen
    std::array<int, 4> viewport{};  // x, y, width, height in pixels, y from the bottom
    bool clearColor = false;
    std::array<float, 4> clearColorValue{0, 0, 0, 1};
    bool clearDepth = false;
    Matrix viewProjection{};
};

struct RendererStats {
    std::uint64_t channelUploads = 0;  // vertex channel and index buffer uploads
    std::uint64_t uploadedBytes = 0;
    std::uint64_t drawCalls = 0;
    std::uint64_t frames = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // True for the renderer that draws nothing (no GPU could be had).
    virtual bool IsNull() const = 0;

    virtual GpuHandle CreateMesh() = 0;
    // Replaces one channel: `components` floats per vertex (3 for positions, 4 for colours,
    // 2 or 4 for texture channels).
    virtual void UploadChannel(GpuHandle mesh, VertexChannel channel, int components,
                               std::span<const float> data) = 0;
    // Rewrites part of a channel in place, starting at vertex `firstVertex`; the channel must
    // have been uploaded whole before with the same component count.
    virtual void UpdateChannel(GpuHandle mesh, VertexChannel channel, int components,
                               std::size_t firstVertex, std::span<const float> data) = 0;
    virtual void UploadIndices(GpuHandle mesh, std::span<const std::uint32_t> indices) = 0;
    virtual void DestroyMesh(GpuHandle mesh) = 0;
    // A new mesh or texture holding a copy of what one holds now (its sampling too), made on
    // the GPU; 0 when the backend cannot copy.
    virtual GpuHandle CloneMesh(GpuHandle) { return 0; }
    virtual GpuHandle CloneTexture(GpuHandle) { return 0; }

    virtual GpuHandle CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) = 0;
    virtual void UpdateTexture(GpuHandle texture, int x, int y, int width, int height,
                               std::span<const std::uint8_t> rgba) = 0;
    virtual void SetSampling(GpuHandle texture, TextureFilter filter, TextureWrap wrap) = 0;
    // A texture's pixels as last uploaded, rows from the top, for a CPU copy that was let go;
    // an empty image when the backend cannot read textures back.
    virtual Image ReadTexture(GpuHandle) { return {}; }
    virtual void DestroyTexture(GpuHandle texture) = 0;

    // Compiles and links; throws RendererError with the compiler's log on failure.
    virtual GpuHandle CreateShader(const std::string& vertexSource,
                                   const std::string& fragmentSource) = 0;
    virtual void DestroyShader(GpuHandle shader) = 0;

    // samples is 1 or 4; the target's colour is readable as a texture after its pass ends.
    virtual GpuHandle CreateRenderTarget(int width, int height, bool depth, int samples) = 0;
    virtual GpuHandle RenderTargetTexture(GpuHandle target) const = 0;
    virtual void DestroyRenderTarget(GpuHandle target) = 0;

    // The screen's size in pixels for this frame.
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void BeginPass(const PassDesc& pass) = 0;
    virtual void Draw(const DrawItem& item) = 0;
    virtual void EndPass() = 0;
    virtual void EndFrame() = 0;
    // Waits until every command so far has finished on the GPU (benchmarks, read-backs).
    virtual void Finish() = 0;

    // The target's pixels, rows from the top. The null renderer gives a blank (all zero)
    // image of the target's size.
    virtual Image ReadPixels(GpuHandle target) = 0;

    virtual RendererStats Stats() const = 0;
};

}  // namespace platform
