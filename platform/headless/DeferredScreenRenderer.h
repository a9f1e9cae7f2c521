#pragma once
// A renderer in front of another that draws only what somebody will look at. Passes (into the
// screen or a render target) are recorded, not drawn. A pass that clears its whole target
// drops the recorded passes into that target whose result nothing sampled, so a headless run
// whose frames nobody reads rasterises nothing. Reading pixels back draws what is still
// recorded first, in order, so it sees exactly what drawing every frame would have left.
// Changing a mesh or texture that a recorded draw still uses gives the recording a copy of it
// as it was (made on the GPU); destroying a resource waits until no recorded draw uses it.
// A backend: may use platform/api only; the app puts it in front of its headless renderer.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/api/Renderer.h"

namespace platform {

class DeferredScreenRenderer final : public Renderer {
public:
    // `inner` stays the caller's and must outlive this renderer.
    explicit DeferredScreenRenderer(Renderer& inner);
    ~DeferredScreenRenderer() override;
    DeferredScreenRenderer(const DeferredScreenRenderer&) = delete;
    DeferredScreenRenderer& operator=(const DeferredScreenRenderer&) = delete;

    bool IsNull() const override { return m_inner.IsNull(); }

    GpuHandle CreateMesh() override { return m_inner.CreateMesh(); }
    void UploadChannel(GpuHandle mesh, VertexChannel channel, int components,
                       std::span<const float> data) override;
    void UpdateChannel(GpuHandle mesh, VertexChannel channel, int components,
                       std::size_t firstVertex, std::span<const float> data) override;
    void UploadIndices(GpuHandle mesh, std::span<const std::uint32_t> indices) override;
    void DestroyMesh(GpuHandle mesh) override;

    GpuHandle CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) override;
    void UpdateTexture(GpuHandle texture, int x, int y, int width, int height,
                       std::span<const std::uint8_t> rgba) override;
    void SetSampling(GpuHandle texture, TextureFilter filter, TextureWrap wrap) override;
    Image ReadTexture(GpuHandle texture) override;
    void DestroyTexture(GpuHandle texture) override;

    GpuHandle CreateShader(const std::string& vertexSource,
                           const std::string& fragmentSource) override {
        return m_inner.CreateShader(vertexSource, fragmentSource);
    }
    void DestroyShader(GpuHandle shader) override;

    GpuHandle CreateRenderTarget(int width, int height, bool depth, int samples) override;
    GpuHandle RenderTargetTexture(GpuHandle target) const override {
        return m_inner.RenderTargetTexture(target);
    }
    void DestroyRenderTarget(GpuHandle target) override;

    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginPass(const PassDesc& pass) override;
    void Draw(const DrawItem& item) override;
    void EndPass() override;
    void EndFrame() override { m_inner.EndFrame(); }
    void Finish() override { m_inner.Finish(); }

    // Draws what was recorded first.
    Image ReadPixels(GpuHandle target) override;

    RendererStats Stats() const override { return m_inner.Stats(); }

    // Recorded passes dropped without being drawn, and those drawn because something needed
    // them.
    std::uint64_t passesSkipped() const { return m_passesSkipped; }
    std::uint64_t passesDrawn() const { return m_passesDrawn; }
    // Meshes and textures copied for the recording before they changed.
    std::uint64_t copies() const { return m_copies; }

private:
    struct RecordedDraw {
        DrawItem item;  // its spans are rebuilt from the vectors below when drawn
        std::vector<UniformFloat> floats;
        std::vector<UniformVector> vectors;
        std::vector<TextureBinding> textures;
    };
    struct RecordedPass {
        PassDesc desc;
        bool clearsAll = false;  // the whole target cleared: what it held before is not seen
        std::vector<RecordedDraw> draws;
    };
    struct TargetSize {
        int width = 0;
        int height = 0;
        bool depth = false;
    };
    enum class Kind : std::uint8_t { Mesh, Texture, Shader, Target };
    struct Retired {
        Kind kind;
        GpuHandle handle;
    };

    const char* Intern(const char* name);
    bool ClearsAll(const PassDesc& pass) const;
    // Before a mesh or texture changes: the recording that uses it takes a copy instead.
    void BeforeChange(Kind kind, GpuHandle handle);
    // Draws what was recorded, in order, leaving an open pass open.
    void DrawRecorded();
    // Drops the recorded passes whose result nothing will see, then frees what only they used.
    void DropUnseen();
    void RebuildUsed();
    void FreeRetired();
    void Free(const Retired& resource);
    void Retire(Kind kind, GpuHandle handle, const std::unordered_set<GpuHandle>& used);

    Renderer& m_inner;
    std::vector<RecordedPass> m_recorded;
    std::unordered_set<GpuHandle> m_usedMeshes;
    std::unordered_set<GpuHandle> m_usedTextures;
    std::unordered_set<GpuHandle> m_usedShaders;
    std::unordered_set<GpuHandle> m_usedTargets;
    std::vector<Retired> m_retired;
    std::unordered_set<std::string> m_names;  // uniform and sampler names, kept for the recording
    std::unordered_map<GpuHandle, TargetSize> m_targets;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    bool m_inPass = false;
    std::uint64_t m_passesSkipped = 0;
    std::uint64_t m_passesDrawn = 0;
    std::uint64_t m_copies = 0;
    // What meshes (by channel, then indices) and textures hold, to bound the copies.
    struct Bytes {
        std::array<std::size_t, kVertexChannelCount + 1> parts{};
        std::size_t Total() const {
            std::size_t total = 0;
            for (std::size_t part : parts) {
                total += part;
            }
            return total;
        }
    };
    std::unordered_map<GpuHandle, Bytes> m_bytes;
    std::unordered_set<GpuHandle> m_copyHandles;  // copies made for the recording
    std::size_t m_copyBytes = 0;
};

}  // namespace platform
