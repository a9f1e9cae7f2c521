/*
 * Puts off another renderer's passes until a readback, a new screen size, a limit or a change it
 * cannot copy around forces them out. BeginPass and Draw append to m_recorded and note the handles
 * in the used sets; DropUnseen prunes that list, and DrawRecorded replays what is left into
 * m_inner. Changes to meshes and textures pass through BeforeChange first, and resources still in
 * use wait in m_retired. The used sets must match m_recorded, so DropUnseen and DrawRecorded both
 * call RebuildUsed after shortening it and only then FreeRetired, which relies on those sets.
 */
#include "platform/headless/DeferredScreenRenderer.h"

#include <algorithm>

namespace platform {

namespace {
// Passes kept before the recording is drawn anyway (a target that is never cleared whole would
// otherwise record for ever).
constexpr std::size_t kMaxRecordedPasses = 256;
// Bytes of copies kept for the recording before it is drawn instead.
constexpr std::size_t kMaxCopyBytes = std::size_t{24} << 20;
// A big texture (a glyph atlas) is not copied: it changes rarely, and drawing costs less than
// keeping copies of it.
constexpr std::size_t kMaxTextureCopyBytes = std::size_t{1} << 20;

// Serves a pass that is drawn while still open: clearing again for its second half would wipe out
// the first half.
PassDesc WithoutClears(PassDesc pass) {
    pass.clearColor = false;
    pass.clearDepth = false;
    return pass;
}
}  // namespace

DeferredScreenRenderer::DeferredScreenRenderer(Renderer& inner) : m_inner(inner) {}

// Passes still recorded are discarded, not drawn. The list must be emptied first, since
// FreeRetired then counts nothing as used and frees everything that waits.
DeferredScreenRenderer::~DeferredScreenRenderer() {
    m_recorded.clear();
    FreeRetired();
}

// Recorded draws keep the returned pointer after the caller's string may be gone. It stays valid
// because unordered_set does not move its elements when it rehashes and no name is ever erased; a
// repeated name gives the same pointer.
const char* DeferredScreenRenderer::Intern(const char* name) {
    return m_names.emplace(name).first->c_str();
}

// True only if nothing the target held before can show through. For a 1080x1920 target a viewport
// of {0, 0, 1080, 1920} qualifies, while {0, 0, 1080, 960} does not, as 0 + 960 < 1920. An unknown
// target or a zero size gives false, which merely keeps earlier passes.
bool DeferredScreenRenderer::ClearsAll(const PassDesc& pass) const {
    // The screen is taken to have depth, so a pass into it must clear depth as well as colour to
    // count.
    TargetSize size{m_screenWidth, m_screenHeight, true};
    if (pass.target != 0) {
        auto it = m_targets.find(pass.target);
        if (it == m_targets.end()) {
            return false;
        }
        size = it->second;
    }
    return size.width > 0 && size.height > 0 && pass.clearColor &&
           (pass.clearDepth || !size.depth) && pass.viewport[0] <= 0 && pass.viewport[1] <= 0 &&
           pass.viewport[0] + pass.viewport[2] >= size.width &&
           pass.viewport[1] + pass.viewport[3] >= size.height;
}

// Must run before the change reaches m_inner, because the clone has to hold the old contents. The
// recorded draws move to the clone and the caller's handle takes the change, so callers never
// learn of the copy.
void DeferredScreenRenderer::BeforeChange(Kind kind, GpuHandle handle) {
    std::unordered_set<GpuHandle>& used = kind == Kind::Mesh ? m_usedMeshes : m_usedTextures;
    if (m_recorded.empty() || !used.contains(handle)) {
        return;
    }
    // The recording goes on with a copy as it is now; without one (or with too many copies
    // kept already) it is drawn first.
    std::size_t bytes = 0;
    if (auto it = m_bytes.find(handle); it != m_bytes.end()) {
        bytes = it->second.Total();
    }
    // Both limits are inclusive. A 512x512 texture is 512 * 512 * 4 = 1048576 bytes, just within
    // the texture limit, so it is copied if the total allows; a 1024x1024 one has 4 MiB and forces
    // a draw. Meshes are held only to the total.
    const bool affordable = m_copyBytes + bytes <= kMaxCopyBytes &&
                            (kind == Kind::Mesh || bytes <= kMaxTextureCopyBytes);
    const GpuHandle copy = !affordable          ? 0
                           : kind == Kind::Mesh ? m_inner.CloneMesh(handle)
                                                : m_inner.CloneTexture(handle);
    if (copy == 0) {
        // Afterwards no recorded draw uses the handle, even if a pass is open, so the caller can
        // change it in place.
        DrawRecorded();
        return;
    }
    for (RecordedPass& pass : m_recorded) {
        for (RecordedDraw& draw : pass.draws) {
            if (kind == Kind::Mesh && draw.item.mesh == handle) {
                draw.item.mesh = copy;
            }
            if (kind == Kind::Texture) {
                for (TextureBinding& binding : draw.textures) {
                    if (binding.texture == handle) {
                        binding.texture = copy;
                    }
                }
            }
        }
    }
    // With the original out of the set, further changes to it cost no copy until another draw
    // records it.
    used.erase(handle);
    used.insert(copy);
    // Nobody else knows the copy's handle, so it is queued for freeing at once; FreeRetired holds
    // it back while a recorded draw uses it.
    m_retired.push_back({kind, copy});
    ++m_copies;
    m_bytes[copy] = m_bytes[handle];
    m_copyBytes += bytes;
    m_copyHandles.insert(copy);
}

// Also works in the middle of a pass: the part recorded so far is drawn as a complete inner pass,
// and an empty continuation is recorded for the draws still to come. Such a pass can therefore
// count more than once in m_passesDrawn.
void DeferredScreenRenderer::DrawRecorded() {
    if (m_recorded.empty()) {
        return;
    }
    DropUnseen();
    // Pruning can empty the list, for example when the only passes went into a destroyed target
    // that nothing sampled.
    if (m_recorded.empty()) {
        return;
    }
    for (RecordedPass& pass : m_recorded) {
        m_inner.BeginPass(pass.desc);
        for (RecordedDraw& draw : pass.draws) {
            // The spans are set only now, to the draw's own vectors, so they also see any texture
            // handles BeforeChange has swapped.
            draw.item.floats = draw.floats;
            draw.item.vectors = draw.vectors;
            draw.item.textures = draw.textures;
            m_inner.Draw(draw.item);
        }
        m_inner.EndPass();
        ++m_passesDrawn;
    }
    // Copied by value, since the clear on the next line destroys the recorded pass.
    const PassDesc open = m_recorded.back().desc;
    m_recorded.clear();
    RebuildUsed();
    FreeRetired();
    if (m_inPass) {
        // The open pass goes on where it stopped, without clearing again.
        m_recorded.push_back({WithoutClears(open), false, {}});
        m_usedTargets.insert(open.target);
    }
}

// Take four passes that each clear their target whole: 0 into T, 1 into the screen sampling T, 2
// into T, 3 into the screen. Going backwards, 3 and 2 are kept and mark the screen and T as
// cleared. Pass 1 is then unseen, so its sampling of T does not count, and pass 0 goes too: two
// are skipped. If pass 3 did not clear, 1 would stay and keep 0 alive.
void DeferredScreenRenderer::DropUnseen() {
    // Backwards: a target's last passes are what it holds now; an earlier pass is still wanted
    // only if a wanted pass after it (before its target was next cleared whole) samples it.
    std::unordered_set<GpuHandle> cleared;  // targets cleared whole later on, or destroyed
    // A destroyed target can no longer be read directly, so its passes matter only if a later
    // wanted pass samples its texture.
    for (const Retired& resource : m_retired) {
        if (resource.kind == Kind::Target) {
            cleared.insert(resource.handle);
        }
    }
    std::unordered_set<GpuHandle> sampled;  // textures sampled later, before their next clear
    std::vector<bool> keep(m_recorded.size(), false);
    // Index of the open pass, or one past the end if none is open. The open pass is kept whatever
    // its target, because Draw appends to the last entry and DrawRecorded continues from it.
    const std::size_t open = m_inPass ? m_recorded.size() - 1 : m_recorded.size();
    for (std::size_t i = m_recorded.size(); i-- > 0;) {
        const RecordedPass& pass = m_recorded[i];
        const GpuHandle target = pass.desc.target;
        const GpuHandle texture = target == 0 ? 0 : m_inner.RenderTargetTexture(target);
        // The screen has no texture, so passes into it depend on the cleared test alone.
        const bool seen = !cleared.contains(target) || (texture != 0 && sampled.contains(texture));
        if (seen || i >= open) {
            keep[i] = true;
            // Only kept passes add to the sampled set; what a dropped pass reads is not needed on
            // its account.
            for (const RecordedDraw& draw : pass.draws) {
                for (const TextureBinding& binding : draw.textures) {
                    if (binding.texture != 0) {
                        sampled.insert(binding.texture);
                    }
                }
            }
        }
        // Comes after the decision on this pass, because its clear hides only what was drawn
        // before it. Erasing the texture stops samples taken after this clear from keeping passes
        // before it.
        if (pass.clearsAll) {
            cleared.insert(target);
            if (texture != 0) {
                sampled.erase(texture);
            }
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_recorded.size(); ++i) {
        if (keep[i]) {
            // Kept passes slide down in their original order. The test avoids moving an entry onto
            // itself, which could lose its draws.
            if (kept != i) {
                m_recorded[kept] = std::move(m_recorded[i]);
            }
            ++kept;
        }
    }
    m_passesSkipped += m_recorded.size() - kept;
    if (kept != m_recorded.size()) {
        m_recorded.resize(kept);
        RebuildUsed();
        FreeRetired();
    }
}

// Built afresh because the sets hold no counts: a handle used by a dropped draw may still be used
// by a kept one.
void DeferredScreenRenderer::RebuildUsed() {
    m_usedMeshes.clear();
    m_usedTextures.clear();
    m_usedShaders.clear();
    m_usedTargets.clear();
    for (const RecordedPass& pass : m_recorded) {
        m_usedTargets.insert(pass.desc.target);
        for (const RecordedDraw& draw : pass.draws) {
            m_usedMeshes.insert(draw.item.mesh);
            m_usedShaders.insert(draw.item.shader);
            for (const TextureBinding& binding : draw.textures) {
                m_usedTextures.insert(binding.texture);
            }
        }
    }
}

void DeferredScreenRenderer::Free(const Retired& resource) {
    // The size has to be subtracted before the entry in m_bytes is erased below. Only copies made
    // by BeforeChange count towards m_copyBytes.
    if (m_copyHandles.erase(resource.handle) != 0) {
        m_copyBytes -= m_bytes[resource.handle].Total();
    }
    if (resource.kind == Kind::Mesh || resource.kind == Kind::Texture) {
        m_bytes.erase(resource.handle);
    }
    switch (resource.kind) {
        case Kind::Mesh:
            m_inner.DestroyMesh(resource.handle);
            break;
        case Kind::Texture:
            m_inner.DestroyTexture(resource.handle);
            break;
        case Kind::Shader:
            m_inner.DestroyShader(resource.handle);
            break;
        case Kind::Target:
            m_targets.erase(resource.handle);
            // The texture's handle is looked up through the target, so this must come before the
            // target is destroyed.
            m_bytes.erase(m_inner.RenderTargetTexture(resource.handle));
            m_inner.DestroyRenderTarget(resource.handle);
            break;
    }
}

void DeferredScreenRenderer::FreeRetired() {
    std::vector<Retired> retired;
    // The list is swapped out first because entries still in use are pushed back onto m_retired
    // during the loop.
    retired.swap(m_retired);
    for (const Retired& resource : retired) {
        const bool used = !m_recorded.empty() && [&] {
            switch (resource.kind) {
                case Kind::Mesh:
                    return m_usedMeshes.contains(resource.handle);
                case Kind::Texture:
                    return m_usedTextures.contains(resource.handle);
                case Kind::Shader:
                    return m_usedShaders.contains(resource.handle);
                case Kind::Target:
                    // A target waits for draws that sample its texture as well as for passes into
                    // it.
                    return m_usedTargets.contains(resource.handle) ||
                           m_usedTextures.contains(m_inner.RenderTargetTexture(resource.handle));
            }
            return true;
        }();
        if (used) {
            m_retired.push_back(resource);
        } else {
            Free(resource);
        }
    }
}

// Frees at once unless a recorded draw still needs the handle; the caller must treat the handle as
// gone in both cases.
void DeferredScreenRenderer::Retire(Kind kind, GpuHandle handle,
                                    const std::unordered_set<GpuHandle>& used) {
    if (!m_recorded.empty() && used.contains(handle)) {
        m_retired.push_back({kind, handle});
        return;
    }
    Free({kind, handle});
}

void DeferredScreenRenderer::UploadChannel(GpuHandle mesh, VertexChannel channel, int components,
                                           std::span<const float> data) {
    BeforeChange(Kind::Mesh, mesh);
    m_inner.UploadChannel(mesh, channel, components, data);
    // Noted after BeforeChange, which needs the old size for the copy. A new upload replaces the
    // channel's count instead of adding to it.
    m_bytes[mesh].parts[static_cast<std::size_t>(channel)] = data.size_bytes();
}

void DeferredScreenRenderer::UpdateChannel(GpuHandle mesh, VertexChannel channel, int components,
                                           std::size_t firstVertex, std::span<const float> data) {
    BeforeChange(Kind::Mesh, mesh);
    m_inner.UpdateChannel(mesh, channel, components, firstVertex, data);
}

void DeferredScreenRenderer::UploadIndices(GpuHandle mesh, std::span<const std::uint32_t> indices) {
    BeforeChange(Kind::Mesh, mesh);
    m_inner.UploadIndices(mesh, indices);
    // The slot after the last vertex channel holds the index bytes.
    m_bytes[mesh].parts[kVertexChannelCount] = indices.size_bytes();
}

void DeferredScreenRenderer::DestroyMesh(GpuHandle mesh) {
    Retire(Kind::Mesh, mesh, m_usedMeshes);
}

GpuHandle DeferredScreenRenderer::CreateTexture(int width, int height,
                                                std::span<const std::uint8_t> rgba) {
    const GpuHandle texture = m_inner.CreateTexture(width, height, rgba);
    // Counted as four bytes a pixel, the layout of the RGBA data; a texture uses only the first
    // slot.
    m_bytes[texture].parts[0] =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return texture;
}

void DeferredScreenRenderer::UpdateTexture(GpuHandle texture, int x, int y, int width, int height,
                                           std::span<const std::uint8_t> rgba) {
    BeforeChange(Kind::Texture, texture);
    m_inner.UpdateTexture(texture, x, y, width, height, rgba);
}

void DeferredScreenRenderer::SetSampling(GpuHandle texture, TextureFilter filter,
                                         TextureWrap wrap) {
    // Filter and wrap belong to the texture, not to a draw, so recorded draws would otherwise pick
    // up the new settings.
    BeforeChange(Kind::Texture, texture);
    m_inner.SetSampling(texture, filter, wrap);
}

Image DeferredScreenRenderer::ReadTexture(GpuHandle texture) {
    DrawRecorded();  // it may be a render target's
    return m_inner.ReadTexture(texture);
}

void DeferredScreenRenderer::DestroyTexture(GpuHandle texture) {
    Retire(Kind::Texture, texture, m_usedTextures);
}

void DeferredScreenRenderer::DestroyShader(GpuHandle shader) {
    Retire(Kind::Shader, shader, m_usedShaders);
}

GpuHandle DeferredScreenRenderer::CreateRenderTarget(int width, int height, bool depth,
                                                     int samples) {
    const GpuHandle target = m_inner.CreateRenderTarget(width, height, depth, samples);
    m_targets[target] = {width, height, depth};
    // Filed under the texture's handle, not the target's, because that is what draws bind and
    // BeforeChange looks up.
    m_bytes[m_inner.RenderTargetTexture(target)].parts[0] =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return target;
}

void DeferredScreenRenderer::DestroyRenderTarget(GpuHandle target) {
    // Retire checks a single set, but a target can be in use in two ways, so both are tested here.
    if (!m_recorded.empty() && (m_usedTargets.contains(target) ||
                                m_usedTextures.contains(m_inner.RenderTargetTexture(target)))) {
        // Must be queued before DropUnseen, which reads m_retired to learn which targets are gone.
        m_retired.push_back({Kind::Target, target});
        // Nothing reads it any more: what was drawn into it matters only where it was sampled.
        DropUnseen();
        return;
    }
    Free({Kind::Target, target});
}

void DeferredScreenRenderer::BeginFrame(int screenWidth, int screenHeight) {
    if (screenWidth != m_screenWidth || screenHeight != m_screenHeight) {
        // Comes before the new size is stored and passed on, since the recorded screen passes were
        // measured against the old one.
        DrawRecorded();  // a new screen size may mean a new screen
        m_screenWidth = screenWidth;
        m_screenHeight = screenHeight;
    }
    m_inner.BeginFrame(screenWidth, screenHeight);
}

// Nothing reaches m_inner here unless the recording is over its limit. The new pass is appended
// before DropUnseen runs, so that its own clear is what makes earlier passes unneeded.
void DeferredScreenRenderer::BeginPass(const PassDesc& pass) {
    if (m_inPass) {
        throw RendererError("BeginPass inside a pass: call EndPass first");
    }
    if (pass.target != 0 && !m_targets.contains(pass.target)) {
        throw RendererError("unknown render target handle " + std::to_string(pass.target));
    }
    const bool clearsAll = ClearsAll(pass);
    m_recorded.push_back({pass, clearsAll, {}});
    m_usedTargets.insert(pass.target);
    if (clearsAll) {
        DropUnseen();
    }
    if (m_recorded.size() > kMaxRecordedPasses) {
        // Set early so that DrawRecorded treats the new pass as open. It draws the 257 passes less
        // any it drops, then records the new one again without clears, giving Draw an entry to
        // append to.
        m_inPass = true;
        DrawRecorded();
    }
    m_inPass = true;
}

// Copies everything the item's spans point at, so the caller may reuse its arrays as soon as this
// returns.
void DeferredScreenRenderer::Draw(const DrawItem& item) {
    if (!m_inPass) {
        throw RendererError("Draw outside a pass: call BeginPass first");
    }
    RecordedDraw draw;
    draw.item = item;
    draw.item.floats = {};
    draw.item.vectors = {};
    draw.item.textures = {};
    draw.floats.reserve(item.floats.size());
    for (const UniformFloat& value : item.floats) {
        draw.floats.push_back({Intern(value.name), value.value});
    }
    draw.vectors.reserve(item.vectors.size());
    for (const UniformVector& value : item.vectors) {
        draw.vectors.push_back({Intern(value.name), value.value});
    }
    draw.textures.reserve(item.textures.size());
    for (const TextureBinding& binding : item.textures) {
        draw.textures.push_back({Intern(binding.name), binding.texture, binding.scaleOffset});
        m_usedTextures.insert(binding.texture);
    }
    m_usedMeshes.insert(item.mesh);
    m_usedShaders.insert(item.shader);
    m_recorded.back().draws.push_back(std::move(draw));
}

// Only ends the recording of the pass; the inner EndPass is called when DrawRecorded replays it.
void DeferredScreenRenderer::EndPass() {
    m_inPass = false;
}

Image DeferredScreenRenderer::ReadPixels(GpuHandle target) {
    DrawRecorded();
    return m_inner.ReadPixels(target);
}

}  // namespace platform
