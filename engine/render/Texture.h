#pragma once
// Textures a material can sample: an RGBA8 Texture whose pixels stay readable on the CPU, and
// (in RenderTexture.h) a render target. Pixel rows run from the top; texture coordinate v = 0
// is the bottom row, as for render targets. When the render system says so, a texture never
// edited on the CPU frees its pixels once uploaded and reads them back from the GPU (keeping
// them from then on) if they are asked for again.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/GpuContext.h"
#include "platform/api/Image.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class TextureBase {
public:
    virtual ~TextureBase() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The GPU texture, made or refreshed as needed; 0 without a renderer.
    virtual platform::GpuHandle Sync(const GpuContextPtr& gpu) = 0;
};

class Texture final : public TextureBase {
public:
    // A texture of the given size, every pixel transparent black.
    Texture(int width, int height);
    explicit Texture(platform::Image image);
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const override { return m_image.width; }
    int height() const override { return m_image.height; }
    // True while the pixels live only on the GPU.
    bool pixelsReleased() const { return m_released; }

    FilterMode filterMode() const { return m_filter; }
    WrapMode wrapMode() const { return m_wrap; }
    void SetFilterMode(FilterMode mode);
    void SetWrapMode(WrapMode mode);

    // (x, y) from the top-left corner.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    // Replaces a rectangle from tightly packed RGBA rows.
    void SetPixels(int x, int y, int width, int height, std::span<const std::uint8_t> rgba);
    // Takes a whole new picture of the same size by swapping buffers (no copy): rgba gets the
    // old pixels back, for reuse. Uploads whole at the next draw. Throws std::invalid_argument
    // when the length is not width x height x 4.
    void SwapPixels(std::vector<std::uint8_t>& rgba);
    const std::vector<std::uint8_t>& pixels() const {
        KeepPixels();
        return m_image.rgba;
    }
    const platform::Image& image() const {
        KeepPixels();
        return m_image;
    }
    // Pixel changes reach the GPU at the next draw after Apply: only the rectangle that
    // SetPixel / SetPixels touched since the last upload.
    void Apply() { m_pixelsDirty = true; }

    platform::GpuHandle Sync(const GpuContextPtr& gpu) override;
    // Brings released pixels back from the GPU and keeps them on the CPU from now on.
    void KeepPixels() const;

private:
    void Release();
    void ReleasePixels();
    void RestorePixels() const;

    mutable platform::Image m_image;
    mutable bool m_released = false;
    mutable bool m_keepPixels = false;  // edited or read on the CPU: never released
    FilterMode m_filter = FilterMode::Bilinear;
    WrapMode m_wrap = WrapMode::Clamp;
    void Touch(int x, int y, int width, int height);

    bool m_pixelsDirty = true;
    // Changed rectangle since the last upload; empty when x0 >= x1.
    int m_dirtyX0 = 0, m_dirtyY0 = 0, m_dirtyX1 = 0, m_dirtyY1 = 0;
    std::vector<std::uint8_t> m_scratch;
    bool m_samplingDirty = true;
    GpuContextPtr m_gpu;
    platform::GpuHandle m_handle = 0;
};

}  // namespace engine
