/*
 * Creates the GPU render target lazily: SyncTarget() makes it on first use or after the context
 * changes, and Sync() and ReadPixels() both go through it. Release() drops the target and the
 * context together, so the next sync starts afresh. Size and depth are checked once in the
 * constructor and have no setter here.
 */
#include "engine/render/RenderTexture.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
void CheckSamples(int samples) {
    if (samples != 1 && samples != 4) {
        throw std::invalid_argument("render texture anti-aliasing is 1 or 4 samples, not " +
                                    std::to_string(samples));
    }
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, int antiAliasing)
    : m_width(width), m_height(height), m_depthBits(depthBits), m_samples(antiAliasing) {
    if (width <= 0 || height <= 0 || width > platform::kMaxImageSide ||
        height > platform::kMaxImageSide) {
        throw std::invalid_argument("render texture of " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    if (depthBits != 0 && depthBits != 16 && depthBits != 24) {
        throw std::invalid_argument("render texture depth is 0, 16 or 24 bits");
    }
    CheckSamples(antiAliasing);
}

RenderTexture::~RenderTexture() {
    Release();
}

void RenderTexture::Release() {
    // If the renderer was detached, the context's pointer is null and the handle is simply
    // forgotten.
    if (m_gpu && m_gpu->renderer && m_target != 0) {
        m_gpu->renderer->DestroyRenderTarget(m_target);
    }
    m_target = 0;
    m_gpu.reset();
}

void RenderTexture::SetAntiAliasing(int samples) {
    CheckSamples(samples);
    if (samples != m_samples) {
        m_samples = samples;
        // The sample count is fixed when a target is created, so the old one has to go; setting
        // the same count keeps target and contents.
        Release();
    }
}

platform::GpuHandle RenderTexture::SyncTarget(const GpuContextPtr& gpu) {
    if (!gpu || !gpu->renderer) {
        return 0;
    }
    if (m_gpu != gpu || m_target == 0) {
        // Must run before m_gpu is replaced, because the old handle belongs to the old context's
        // renderer.
        Release();
        m_gpu = gpu;
        m_target = gpu->renderer->CreateRenderTarget(m_width, m_height, m_depthBits > 0, m_samples);
    }
    return m_target;
}

platform::GpuHandle RenderTexture::Sync(const GpuContextPtr& gpu) {
    const platform::GpuHandle target = SyncTarget(gpu);
    // Materials sample the texture behind the target, which has a handle of its own, distinct from
    // the target's.
    return target == 0 ? 0 : gpu->renderer->RenderTargetTexture(target);
}

std::unique_ptr<Texture> RenderTexture::ReadPixels(const GpuContextPtr& gpu) {
    const platform::GpuHandle target = SyncTarget(gpu);
    if (target == 0) {
        return std::make_unique<Texture>(m_width, m_height);
    }
    platform::Image image = gpu->renderer->ReadPixels(target);
    // An image of another size is not passed on; callers get a blank texture of the expected size.
    if (image.width != m_width || image.height != m_height) {
        return std::make_unique<Texture>(m_width, m_height);
    }
    return std::make_unique<Texture>(std::move(image));
}

}  // namespace engine
