/*
 * Runs the camera passes of a frame: RenderFrame() sorts the registered cameras by depth, and for
 * each one gathers and sorts a draw list, opens a pass, draws the entries and closes the pass.
 * Draw() first brings textures, mesh and shader up to date on the GPU, then hands one item to the
 * platform renderer. All of this goes through a shared GpuContext, which resources also hold, so
 * replacing that context is how they learn that the renderer has changed. Draws outside an open
 * pass are ignored.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
platform::Matrix ToPlatform(const Matrix4x4& m) {
    platform::Matrix out;
    std::copy(std::begin(m.m), std::end(m.m), out.begin());
    return out;
}

}  // namespace

// One set of lists serves every draw, so a draw's uniforms hold only until the next Draw() clears
// them.
struct RenderSystem::DrawScratch {
    std::vector<platform::UniformFloat> floats;
    std::vector<platform::UniformVector> vectors;
    std::vector<platform::TextureBinding> textures;
};

RenderSystem::RenderSystem()
    : m_gpu(std::make_shared<GpuContext>()), m_scratch(std::make_unique<DrawScratch>()) {
    // The handler is bound to this object's address, so the destructor has to remove the same
    // binding.
    Engine::Current().loop().AddPhaseHandler(FramePhase::Render,
                                             Action::Bind<&RenderSystem::RenderFrame>(this));
    m_hooked = true;
}

RenderSystem::~RenderSystem() {
    if (m_hooked) {
        // Looked up with FindService because the engine may already be gone while the World is
        // torn down.
        if (Engine* engine = World::Current().FindService<Engine>()) {
            engine->loop().RemovePhaseHandler(FramePhase::Render,
                                              Action::Bind<&RenderSystem::RenderFrame>(this));
        }
    }
    // Resources can outlive this object and still hold the context; a null renderer makes them
    // skip their destroy calls.
    m_gpu->renderer = nullptr;
}

RenderSystem& RenderSystem::Current() {
    return World::Current().Service<RenderSystem>();
}

RenderSystem* RenderSystem::Find() {
    World* world = World::TryCurrent();
    return world ? world->FindService<RenderSystem>() : nullptr;
}

void RenderSystem::SetRenderer(platform::Renderer* renderer) {
    if (renderer == m_gpu->renderer) {
        return;
    }
    // Pixels that live only in the old renderer come back first, for the new one.
    if (renderer) {
        // Iterates over a copy because KeepPixels() leads to RestorePixels(), which erases the
        // texture from the context's own set and would invalidate the loop's iterator.
        const std::unordered_set<Texture*> released = m_gpu->released;
        for (Texture* texture : released) {
            texture->KeepPixels();
        }
    }
    // Resources holding the old context see it emptied and make new copies on next use.
    m_gpu->renderer = nullptr;
    // The frame count carries on across the swap instead of restarting with the new context.
    const std::uint64_t frame = m_gpu->frame;
    const bool releaseUploadedPixels = m_gpu->releaseUploadedPixels;
    // A new object rather than a reused one: textures, shaders and render targets compare context
    // pointers, and a different pointer makes them create new handles.
    m_gpu = std::make_shared<GpuContext>();
    m_gpu->renderer = renderer;
    m_gpu->frame = frame;
    m_gpu->releaseUploadedPixels = releaseUploadedPixels;
}

void RenderSystem::SetReleaseUploadedPixels(bool release) {
    m_gpu->releaseUploadedPixels = release;
}

void RenderSystem::SetScreenSize(int width, int height) {
    // Checked before either member is written, so a rejected size leaves the previous one in
    // place.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("screen size must be positive");
    }
    m_screenWidth = width;
    m_screenHeight = height;
}

void RenderSystem::Register(Camera* camera) {
    // A repeated registration is ignored; otherwise a camera would be rendered twice in a frame.
    if (std::find(m_cameras.begin(), m_cameras.end(), camera) == m_cameras.end()) {
        m_cameras.push_back(camera);
    }
}

void RenderSystem::Unregister(Camera* camera) {
    std::erase(m_cameras, camera);
}

void RenderSystem::Register(MeshRenderer* renderer) {
    if (std::find(m_renderers.begin(), m_renderers.end(), renderer) == m_renderers.end()) {
        m_renderers.push_back(renderer);
    }
}

void RenderSystem::Unregister(MeshRenderer* renderer) {
    std::erase(m_renderers, renderer);
}

void RenderSystem::RenderFrame() {
    // Counted before the renderer check, so frames advance even when nothing can be drawn.
    ++m_gpu->frame;
    platform::Renderer* renderer = m_gpu->renderer;
    if (!renderer) {
        return;
    }
    renderer->BeginFrame(m_screenWidth, m_screenHeight);
    // Sorting a copy keeps m_cameras in registration order, which is then the order among cameras
    // of equal depth.
    std::vector<Camera*> order = m_cameras;
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : order) {
        RenderCamera(*camera);
    }
    renderer->EndFrame();
}

void RenderSystem::RenderCameraNow(Camera& camera) {
    // Without a new frame number, this render would count as part of the previous frame's upload
    // generation.
    ++m_gpu->frame;
    RenderCamera(camera);
}

void RenderSystem::BeginTargetPass(Camera& camera) {
    platform::Renderer& renderer = *m_gpu->renderer;
    platform::PassDesc pass;
    // Handle 0 stands for the screen.
    pass.target = camera.targetTexture() ? camera.targetTexture()->SyncTarget(m_gpu) : 0;
    const int width = camera.targetWidth();
    const int height = camera.targetHeight();
    // The rect is in fractions of the target: x = 0.25 on a target 1440 wide puts the left edge at
    // pixel 360. The cast drops any fraction.
    pass.viewport = {static_cast<int>(camera.rect.x * static_cast<float>(width)),
                     static_cast<int>(camera.rect.y * static_cast<float>(height)),
                     camera.pixelWidth(), camera.pixelHeight()};
    pass.clearColor = camera.clearFlags == CameraClearFlags::SolidColor;
    pass.clearColorValue = {camera.backgroundColor.r, camera.backgroundColor.g,
                            camera.backgroundColor.b, camera.backgroundColor.a};
    // Colour is cleared for SolidColor alone, but depth for every flag except Nothing, so a camera
    // can draw over earlier colour without being hidden by earlier depth.
    pass.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
    pass.viewProjection = ToPlatform(camera.viewProjectionMatrix());
    renderer.BeginPass(pass);
    m_inPass = true;
}

void RenderSystem::RenderCamera(Camera& camera) {
    // Also guards the direct callers, since BeginTargetPass() dereferences the renderer unchecked.
    if (!m_gpu->renderer || camera.pixelWidth() <= 0 || camera.pixelHeight() <= 0) {
        return;
    }
    std::vector<engine::DrawEntry> entries = GatherDrawList(camera, m_renderers);
    SortDrawList(entries);
    BeginTargetPass(camera);
    try {
        for (const engine::DrawEntry& entry : entries) {
            Draw(*entry.renderer->mesh, *entry.material, entry.renderer->DrawMatrix());
        }
    } catch (...) {
        EndPass();  // the next pass must not find this one still open
        throw;
    }
    EndPass();
}

void RenderSystem::BeginPass(RenderTexture* target, const Matrix4x4& viewProjection,
                             bool clearDepth) {
    // Returning here leaves m_inPass false when no pass was open, so the Draw() and EndPass()
    // calls that follow do nothing and callers need no check of their own.
    if (!m_gpu->renderer) {
        return;
    }
    platform::PassDesc pass;
    pass.target = target ? target->SyncTarget(m_gpu) : 0;
    pass.viewport = {0, 0, target ? target->width() : m_screenWidth,
                     target ? target->height() : m_screenHeight};
    pass.clearDepth = clearDepth;
    pass.viewProjection = ToPlatform(viewProjection);
    m_gpu->renderer->BeginPass(pass);
    m_inPass = true;
}

void RenderSystem::EndPass() {
    // Harmless without an open pass. The flag is cleared even if the renderer has gone in the
    // meantime.
    if (m_gpu->renderer && m_inPass) {
        m_gpu->renderer->EndPass();
    }
    m_inPass = false;
}

void RenderSystem::Draw(Mesh& mesh, Material& material, const Matrix4x4& model) {
    platform::Renderer* renderer = m_gpu->renderer;
    if (!renderer || !m_inPass) {
        return;
    }
    DrawScratch& scratch = *m_scratch;
    // clear() keeps the capacity, so later draws seldom need to allocate.
    scratch.floats.clear();
    scratch.vectors.clear();
    scratch.textures.clear();
    for (const auto& [name, value] : material.floats()) {
        scratch.floats.push_back({name.c_str(), value});
    }
    for (const auto& [name, value] : material.colors()) {
        scratch.vectors.push_back({name.c_str(), {value.r, value.g, value.b, value.a}});
    }
    for (const auto& [name, slot] : material.textures()) {
        // A slot without a texture is still bound, with handle 0. The four numbers after the
        // handle are scale x, scale y, offset x and offset y, in that order.
        const platform::GpuHandle texture = slot.texture ? slot.texture->Sync(m_gpu) : 0;
        scratch.textures.push_back(
            {name.c_str(), texture, {slot.scale.x, slot.scale.y, slot.offset.x, slot.offset.y}});
    }
    // Has to come before mesh.handle() is read below, as syncing may be what creates the handle.
    mesh.Sync(m_gpu);

    platform::DrawItem item;
    item.mesh = mesh.handle();
    item.shader = material.shader()->Sync(m_gpu);
    item.model = ToPlatform(model);
    item.floats = scratch.floats;
    item.vectors = scratch.vectors;
    item.textures = scratch.textures;
    item.blend = material.blend();
    item.depthTest = material.depthTest();
    item.depthWrite = material.depthWrite();
    renderer->Draw(item);
}

platform::Image RenderSystem::ReadScreen() {
    if (!m_gpu->renderer) {
        platform::Image blank;
        blank.width = m_screenWidth;
        blank.height = m_screenHeight;
        // Four zero bytes for each pixel: 1440 by 2560 gives 14,745,600 bytes. Widening before the
        // multiplication keeps the product out of int range limits.
        blank.rgba.assign(
            static_cast<std::size_t>(m_screenWidth) * static_cast<std::size_t>(m_screenHeight) * 4,
            0);
        return blank;
    }
    return m_gpu->renderer->ReadPixels(0);
}

}  // namespace engine
