#pragma once
// The renderer that GPU copies of meshes, textures and shaders were made with. Resources keep
// it shared so that a resource outliving the renderer (or a renderer swapped out) frees nothing
// through a dangling pointer: the render system clears `renderer` when it lets go.

#include <memory>
#include <unordered_set>

#include "platform/api/Renderer.h"

namespace engine {

class Texture;

struct GpuContext {
    platform::Renderer* renderer = nullptr;
    // Grows once per rendered frame; a mesh uploads its dirty channels at most once per value.
    std::uint64_t frame = 0;
    // Textures that nobody edits on the CPU let their pixels go once uploaded (and read them
    // back from the GPU if asked). Those that did are listed, to be read back before the
    // renderer goes.
    bool releaseUploadedPixels = false;
    std::unordered_set<Texture*> released;
};

using GpuContextPtr = std::shared_ptr<GpuContext>;

}  // namespace engine
