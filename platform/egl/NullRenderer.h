/*
 * Keeps only bookkeeping: one counter issues the handles for meshes, textures, shaders and render
 * targets alike, and a map holds the size and texture handle of each live target. BeginFrame
 * stores the screen size, and ReadPixels turns the stored sizes into zeroed images. Mesh uploads,
 * frames and draws feed the statistics.
 */
#pragma once
// A renderer that draws nothing: used when no GPU context can be had, so logic runs and tests
// never need GL. Handles are still issued and sizes remembered, so read-back gives a blank
// image of the right size.

#include <unordered_map>

#include "platform/api/Renderer.h"

namespace platform {

class NullRenderer final : public Renderer {
public:
    bool IsNull() const override { return true; }

    GpuHandle CreateMesh() override { return m_next++; }
    void UploadChannel(GpuHandle, VertexChannel, int, std::span<const float> data) override {
        Count(data.size_bytes());
    }
    void UpdateChannel(GpuHandle, VertexChannel, int, std::size_t,
                       std::span<const float> data) override {
        Count(data.size_bytes());
    }
    void UploadIndices(GpuHandle, std::span<const std::uint32_t> indices) override {
        Count(indices.size_bytes());
    }
    void DestroyMesh(GpuHandle) override {}

    GpuHandle CreateTexture(int, int, std::span<const std::uint8_t>) override { return m_next++; }
    void UpdateTexture(GpuHandle, int, int, int, int, std::span<const std::uint8_t>) override {}
    void SetSampling(GpuHandle, TextureFilter, TextureWrap) override {}
    void DestroyTexture(GpuHandle) override {}

    GpuHandle CreateShader(const std::string&, const std::string&) override { return m_next++; }
    void DestroyShader(GpuHandle) override {}

    GpuHandle CreateRenderTarget(int width, int height, bool, int) override {
        const GpuHandle handle = m_next++;
        // A target takes two handles: on a fresh renderer the target is 1 and its texture 2, so
        // the next handle issued is 3.
        m_targets[handle] = {width, height, m_next++};
        return handle;
    }
    GpuHandle RenderTargetTexture(GpuHandle target) const override {
        auto it = m_targets.find(target);
        // 0 stands for an unknown or destroyed target; handles are issued from 1 upwards.
        return it == m_targets.end() ? 0 : it->second.texture;
    }
    void DestroyRenderTarget(GpuHandle target) override { m_targets.erase(target); }

    void BeginFrame(int screenWidth, int screenHeight) override {
        m_screen = {screenWidth, screenHeight, 0};
        ++m_stats.frames;
    }
    void BeginPass(const PassDesc&) override {}
    void Draw(const DrawItem&) override { ++m_stats.drawCalls; }
    void EndPass() override {}
    void EndFrame() override {}
    void Finish() override {}

    Image ReadPixels(GpuHandle target) override {
        // Target 0 means the screen, sized by the latest BeginFrame and 0x0 before the first one.
        // An unknown target also gives a 0x0 image.
        Size size = m_screen;
        if (target != 0) {
            auto it = m_targets.find(target);
            size = it == m_targets.end() ? Size{} : it->second;
        }
        Image image;
        image.width = size.width;
        image.height = size.height;
        // Four zero bytes per pixel, so 4x2 gives 32 bytes. The sides are widened before
        // multiplying, so the product is not computed in int.
        image.rgba.assign(
            static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4, 0);
        return image;
    }

    RendererStats Stats() const override { return m_stats; }

private:
    struct Size {
        int width = 0;
        int height = 0;
        GpuHandle texture = 0;
    };
    // Shared by channel uploads, partial updates and index uploads, so channelUploads includes
    // index buffers.
    void Count(std::size_t bytes) {
        ++m_stats.channelUploads;
        m_stats.uploadedBytes += bytes;
    }

    GpuHandle m_next = 1;
    Size m_screen;
    std::unordered_map<GpuHandle, Size> m_targets;
    RendererStats m_stats;
};

}  // namespace platform
