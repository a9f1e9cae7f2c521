#pragma once
// The parked objects of one effect template.

#include <deque>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

class CObjectPool {
public:
    int GID = 0;
    // Oldest first. Entries whose object was freed meanwhile (a scene unload) are skipped.
    std::deque<engine::Ref<engine::Node>> transFormFree;

    // The first parked object still alive, taken out of the pool; null when there is none.
    engine::Node* Take() {
        while (!transFormFree.empty()) {
            engine::Ref<engine::Node> front = transFormFree.front();
            transFormFree.pop_front();
            if (front.IsValid()) {
                return front.Get();
            }
        }
        return nullptr;
    }

    int Count() const {
        int n = 0;
        for (const auto& ref : transFormFree) {
            n += ref.IsValid() ? 1 : 0;
        }
        return n;
    }
};
