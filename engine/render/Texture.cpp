/*
 * Holds pixels on the CPU and mirrors them to a GPU texture when Sync() is called. Edits widen a
 * dirty rectangle, and Sync() sends that rectangle, or the whole image, once the pixels are marked
 * dirty. The CPU copy may be freed after the first upload; the context then lists the texture as
 * released, and any pixel access reads the data back before going on. Changing the context creates
 * a new GPU texture from the restored pixels.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
// The buffer must be exactly width * height * 4 bytes, so a 2 by 2 image needs 16. The pixel
// arithmetic elsewhere relies on this.
void CheckImage(const platform::Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        throw std::invalid_argument("texture of " + std::to_string(image.width) + "x" +
                                    std::to_string(image.height) + " with " +
                                    std::to_string(image.rgba.size()) + " bytes of pixels");
    }
}
}  // namespace

Texture::Texture(int width, int height) {
    m_image.width = width;
    m_image.height = height;
    // Sizes that are not positive skip the allocation and are rejected by CheckImage() below.
    if (width > 0 && height > 0) {
        m_image.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                            0);
    }
    CheckImage(m_image);
}

Texture::Texture(platform::Image image) : m_image(std::move(image)) {
    CheckImage(m_image);
}

Texture::~Texture() {
    // The context stores a raw pointer to this texture, so it has to be taken out while m_gpu is
    // still set; Release() resets it.
    if (m_released && m_gpu) {
        m_gpu->released.erase(this);
    }
    Release();
}

void Texture::KeepPixels() const {
    // The flag stops ReleasePixels() from freeing the pixels after a later upload, so a texture
    // used on the CPU is not read back again and again.
    m_keepPixels = true;
    RestorePixels();
}

void Texture::RestorePixels() const {
    if (!m_released) {
        return;
    }
    m_released = false;
    const std::size_t bytes =
        static_cast<std::size_t>(m_image.width) * static_cast<std::size_t>(m_image.height) * 4;
    if (m_gpu) {
        m_gpu->released.erase(const_cast<Texture*>(this));
        if (m_gpu->renderer && m_handle != 0) {
            platform::Image back = m_gpu->renderer->ReadTexture(m_handle);
            // The read-back is accepted only at the exact size, which keeps the buffer length that
            // CheckImage() established.
            if (back.width == m_image.width && back.height == m_image.height &&
                back.rgba.size() == bytes) {
                m_image.rgba = std::move(back.rgba);
                return;
            }
        }
    }
    // The GPU copy is gone with its renderer: nothing better than blank is left.
    m_image.rgba.assign(bytes, 0);
}

void Texture::ReleasePixels() {
    // Dereferences m_gpu and its renderer, so it may only be called with both set, as in Sync()
    // after the upload.
    if (m_keepPixels || m_released || !m_gpu->releaseUploadedPixels || m_gpu->renderer->IsNull()) {
        return;
    }
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(m_image.rgba);
    std::vector<std::uint8_t>().swap(m_scratch);
    m_released = true;
    m_gpu->released.insert(this);
}

void Texture::Release() {
    if (m_gpu && m_gpu->renderer && m_handle != 0) {
        m_gpu->renderer->DestroyTexture(m_handle);
    }
    m_handle = 0;
    m_gpu.reset();
}

void Texture::Touch(int x, int y, int w, int h) {
    // An empty x range means nothing is dirty yet, so the first rectangle is taken as it is. Later
    // ones grow the bounding box: pixel (3, 4), then pixel (10, 2), gives x 3 to 11 and y 2 to 5,
    // with the upper ends excluded.
    if (m_dirtyX0 >= m_dirtyX1) {
        m_dirtyX0 = x;
        m_dirtyY0 = y;
        m_dirtyX1 = x + w;
        m_dirtyY1 = y + h;
        return;
    }
    m_dirtyX0 = std::min(m_dirtyX0, x);
    m_dirtyY0 = std::min(m_dirtyY0, y);
    m_dirtyX1 = std::max(m_dirtyX1, x + w);
    m_dirtyY1 = std::max(m_dirtyY1, y + h);
}

void Texture::SetFilterMode(FilterMode mode) {
    m_filter = mode;
    m_samplingDirty = true;
}

void Texture::SetWrapMode(WrapMode mode) {
    m_wrap = mode;
    m_samplingDirty = true;
}

Color32 Texture::GetPixel(int x, int y) const {
    // Even a read counts as CPU use: the buffer is empty while released, so it has to be filled
    // before it is indexed.
    KeepPixels();
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        throw std::out_of_range("pixel outside the texture");
    }
    // Rows are stored one after another, four bytes per pixel: in a texture 4 wide, pixel (1, 2)
    // starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p =
        m_image.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) +
                               static_cast<std::size_t>(x)) *
                                  4;
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, Color32 color) {
    KeepPixels();
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        throw std::out_of_range("pixel outside the texture");
    }
    std::uint8_t* p =
        m_image.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) +
                               static_cast<std::size_t>(x)) *
                                  4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
    // This only records the area; the upload waits until m_pixelsDirty is set and Sync() runs.
    Touch(x, y, 1, 1);
}

void Texture::SetPixels(int x, int y, int w, int h, std::span<const std::uint8_t> rgba) {
    KeepPixels();
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width() || y + h > height() ||
        rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        throw std::out_of_range("pixel rectangle outside the texture or of the wrong length");
    }
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // Copied row by row because the source rows are packed, while rows in the texture lie width()
    // pixels apart.
    for (int line = 0; line < h; ++line) {
        std::memcpy(m_image.rgba.data() +
                        (static_cast<std::size_t>(y + line) * static_cast<std::size_t>(width()) +
                         static_cast<std::size_t>(x)) *
                            4,
                    rgba.data() + static_cast<std::size_t>(line) * row, row);
    }
    // An empty rectangle passes the check above, but touching it could still stretch an existing
    // dirty area to its corner.
    if (w > 0 && h > 0) {
        Touch(x, y, w, h);
    }
}

void Texture::SwapPixels(std::vector<std::uint8_t>& rgba) {
    // Has to precede the length check: a released texture has an empty buffer, and a correct
    // length would be refused.
    KeepPixels();
    if (rgba.size() != m_image.rgba.size()) {
        throw std::invalid_argument("new pixels of the wrong length for the texture");
    }
    // The caller's vector receives the previous pixels, so two buffers can be alternated without
    // copying.
    m_image.rgba.swap(rgba);
    Touch(0, 0, width(), height());
    m_pixelsDirty = true;
}

platform::GpuHandle Texture::Sync(const GpuContextPtr& gpu) {
    if (!gpu || !gpu->renderer) {
        return 0;
    }
    if (m_gpu != gpu || m_handle == 0) {
        // Order matters: the read-back needs the old handle and context, which Release() discards,
        // and CreateTexture() needs the restored pixels.
        RestorePixels();  // from the renderer it goes from
        Release();
        m_gpu = gpu;
        m_handle = gpu->renderer->CreateTexture(width(), height(), m_image.rgba);
        m_pixelsDirty = false;
        // Equal x bounds are enough to mark the rectangle empty; the y bounds are then ignored.
        m_dirtyX0 = m_dirtyX1 = 0;
        // The new GPU texture has not been given this texture's filter and wrap settings yet.
        m_samplingDirty = true;
        ReleasePixels();
    }
    if (m_released) {
        m_pixelsDirty = false;  // any edit would have brought the pixels back first
    }
    if (m_pixelsDirty) {
        // A full-size rectangle, or none at all, takes the whole-image branch, which needs no
        // packing.
        if (m_dirtyX0 < m_dirtyX1 &&
            (m_dirtyX1 - m_dirtyX0 < width() || m_dirtyY1 - m_dirtyY0 < height())) {
            // Just the changed rectangle (new glyphs in an atlas, a painted region).
            const int w = m_dirtyX1 - m_dirtyX0;
            const int h = m_dirtyY1 - m_dirtyY0;
            const std::size_t row = static_cast<std::size_t>(w) * 4;
            // The rectangle is packed without gaps: 20 by 10 dirty pixels make rows of 80 bytes
            // and 800 bytes in total, whatever the texture's width.
            m_scratch.resize(row * static_cast<std::size_t>(h));
            for (int line = 0; line < h; ++line) {
                std::memcpy(m_scratch.data() + row * static_cast<std::size_t>(line),
                            m_image.rgba.data() + (static_cast<std::size_t>(m_dirtyY0 + line) *
                                                       static_cast<std::size_t>(width()) +
                                                   static_cast<std::size_t>(m_dirtyX0)) *
                                                      4,
                            row);
            }
            gpu->renderer->UpdateTexture(m_handle, m_dirtyX0, m_dirtyY0, w, h, m_scratch);
        } else {
            gpu->renderer->UpdateTexture(m_handle, 0, 0, width(), height(), m_image.rgba);
        }
        m_pixelsDirty = false;
        m_dirtyX0 = m_dirtyX1 = 0;
    }
    // Kept apart from the pixel flag, so a filter or wrap change does not upload pixels again.
    if (m_samplingDirty) {
        gpu->renderer->SetSampling(m_handle,
                                   m_filter == FilterMode::Bilinear
                                       ? platform::TextureFilter::Linear
                                       : platform::TextureFilter::Nearest,
                                   m_wrap == WrapMode::Repeat ? platform::TextureWrap::Repeat
                                                              : platform::TextureWrap::Clamp);
        m_samplingDirty = false;
    }
    return m_handle;
}

}  // namespace engine
