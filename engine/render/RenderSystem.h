#pragma once
// The World's rendering: which renderer draws, the screen size, the enabled cameras and mesh
// renderers, and the frame's camera passes (run in the frame loop's render phase, cameras by
// ascending depth). Without a renderer nothing is drawn and read-backs come back blank.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/GpuContext.h"
#include "platform/api/Image.h"
#include "platform/api/Renderer.h"

namespace engine {

class Camera;
class MeshRenderer;
class Mesh;
class Material;
class RenderTexture;

class RenderSystem {
public:
    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem& Current();
    // The current World's render system if it has one (never makes one: safe while the World
    // is being torn down).
    static RenderSystem* Find();

    // The renderer stays the caller's and must outlive its use here; SetRenderer(nullptr)
    // before destroying it. GPU copies made with a previous renderer are dropped, not freed.
    void SetRenderer(platform::Renderer* renderer);
    platform::Renderer* renderer() const { return m_gpu->renderer; }
    // Textures nobody edits on the CPU free their pixels once uploaded and read them back
    // when asked (off by default). Swapping in another renderer reads them all back first;
    // SetRenderer(nullptr) does not, and leaves them blank.
    void SetReleaseUploadedPixels(bool release);
    const GpuContextPtr& gpu() const { return m_gpu; }

    void SetScreenSize(int width, int height);
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }

    // The render phase: every enabled camera by depth (stable for equal depths).
    void RenderFrame();
    void RenderCamera(Camera& camera);
    // One camera drawn at once, between render phases (a snapshot of the scene as it is now):
    // it starts a new upload generation, so edits made since the last render are sent.
    void RenderCameraNow(Camera& camera);

    // For other drawers (UI canvases): a pass into the screen or a target texture with the
    // given view-projection, and single draws inside it. Material properties go to the shader.
    void BeginPass(RenderTexture* target, const Matrix4x4& viewProjection, bool clearDepth);
    void Draw(Mesh& mesh, Material& material, const Matrix4x4& model);
    void EndPass();

    // The screen as last rendered (blank without a GPU renderer).
    platform::Image ReadScreen();

    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(MeshRenderer* renderer);
    void Unregister(MeshRenderer* renderer);
    const std::vector<Camera*>& cameras() const { return m_cameras; }

    // Frames rendered and mesh channel uploads made, for tests and benchmarks.
    std::uint64_t frameCount() const { return m_gpu->frame; }

private:
    void DrawEntry(const engine::DrawEntry& entry);
    void BeginTargetPass(Camera& camera);

    struct DrawScratch;

    GpuContextPtr m_gpu;
    std::unique_ptr<DrawScratch> m_scratch;  // one draw's uniforms, reused across draws
    int m_screenWidth = 1440;
    int m_screenHeight = 2560;
    std::vector<Camera*> m_cameras;
    std::vector<MeshRenderer*> m_renderers;
    bool m_hooked = false;
    bool m_inPass = false;
};

}  // namespace engine
