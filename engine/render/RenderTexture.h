#pragma once
// An off-screen colour target (with an optional depth buffer and 1 or 4 samples) that cameras
// render into and materials can sample; its pixels are read back into a Texture.

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture final : public TextureBase {
public:
    // depthBits 0 (none), 16 or 24; antiAliasing 1 or 4.
    RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    int depth() const { return m_depthBits; }
    int antiAliasing() const { return m_samples; }
    // Takes effect at the next render; the old contents are lost.
    void SetAntiAliasing(int samples);

    platform::GpuHandle Sync(const GpuContextPtr& gpu) override;
    // The render target itself (for camera passes); 0 without a renderer.
    platform::GpuHandle SyncTarget(const GpuContextPtr& gpu);

    // Frees the GPU target; the next render makes a new one.
    void Release();

    // The current contents as a new texture of the same size (a blank one with the null
    // renderer or before anything was rendered).
    std::unique_ptr<Texture> ReadPixels(const GpuContextPtr& gpu);

private:
    int m_width;
    int m_height;
    int m_depthBits;
    int m_samples;
    GpuContextPtr m_gpu;
    platform::GpuHandle m_target = 0;
};

}  // namespace engine
