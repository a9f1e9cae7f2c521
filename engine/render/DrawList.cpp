/*
 * Builds the list of things one camera draws and puts it in order. Gathering filters the
 * renderers, lets those that pass the first checks prepare themselves, and records their sort
 * keys; sorting then works on those keys alone, without touching the renderers again. Entries hold
 * plain pointers, so the renderers and their materials must outlive the list.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void SortDrawList(std::vector<DrawEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.sortingLayer != b.sortingLayer) {
            return a.sortingLayer < b.sortingLayer;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        if (a.distance != b.distance) {
            // The queues are equal by this point, so testing one entry's queue settles the
            // direction for both.
            const bool transparent = a.queue >= RenderQueue::kTransparent;
            return transparent ? a.distance > b.distance : a.distance < b.distance;
        }
        // std::sort does not keep equal elements in order, so this makes the result repeatable
        // when all other keys tie.
        return a.sequence < b.sequence;
    });
}

std::vector<DrawEntry> GatherDrawList(const Camera& camera,
                                      const std::vector<MeshRenderer*>& renderers) {
    std::vector<DrawEntry> entries;
    entries.reserve(renderers.size());
    const Matrix4x4 view = camera.worldToCameraMatrix();
    std::uint32_t sequence = 0;
    for (MeshRenderer* renderer : renderers) {
        // Counted before any skip, so the number is the renderer's place in the input: if the
        // first is skipped, the second still gets 2.
        ++sequence;
        if (!renderer || !renderer->isActiveAndEnabled()) {
            continue;
        }
        const Node* node = renderer->node();
        if (!node || !camera.IsLayerVisible(node->layer())) {
            continue;
        }
        // Called before the mesh and material are looked at, so that changes it makes to them
        // count in this same draw.
        renderer->WillRender(camera);
        if (!renderer->mesh || !renderer->sharedMaterial() || renderer->mesh->vertexCount() == 0) {
            continue;
        }
        auto [lo, hi] = renderer->mesh->Bounds();
        // The centre of the bounds stands for the whole mesh: corners (0, 0, 0) and (2, 4, 0) give
        // (1, 2, 0), which is then moved into the world.
        const Vector3 centre = renderer->DrawMatrix().MultiplyPoint3x4((lo + hi) * 0.5f);
        DrawEntry entry;
        entry.renderer = renderer;
        entry.material = renderer->sharedMaterial().get();
        entry.queue = entry.material->renderQueue();
        entry.sortingLayer = renderer->sortingLayer;
        entry.sortingOrder = renderer->sortingOrder;
        // The view matrix looks down -z, so distance in front is -z.
        entry.distance = -view.MultiplyPoint3x4(centre).z;
        entry.sequence = sequence;
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace engine
