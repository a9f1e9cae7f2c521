#pragma once
// What one camera draws this frame, in order: gathered from the enabled mesh renderers whose
// layer the camera sees, then sorted by queue, sorting layer, sorting order and distance.

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class Material;

struct DrawEntry {
    MeshRenderer* renderer = nullptr;
    Material* material = nullptr;
    int queue = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    float distance = 0.0f;       // along the camera's view direction
    std::uint32_t sequence = 0;  // registration order, the last tie-break
};

// Sorts in place into draw order: queue ascending; then sorting layer and sorting order
// ascending; then opaque queues near to far (fewer overdrawn pixels) and transparent queues
// far to near (correct blending); then sequence.
void SortDrawList(std::vector<DrawEntry>& entries);

// The entries the camera draws, unsorted.
std::vector<DrawEntry> GatherDrawList(const Camera& camera,
                                      const std::vector<MeshRenderer*>& renderers);

}  // namespace engine
