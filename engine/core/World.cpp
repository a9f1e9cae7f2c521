#include "engine/core/World.h"

namespace engine {

World::World() : m_previous(s_current) {
    s_current = this;
}

World::~World() {
    m_tearingDown = true;
    // Newest first: a service may use the ones made before it while it shuts down. A service's
    // destructor may still look others up, so each slot is cleared before it is destroyed.
    while (!m_slots.empty()) {
        Slot slot = m_slots.back();
        m_slots.pop_back();
        for (auto it = m_index.begin(); it != m_index.end(); ++it) {
            if (it->second == m_slots.size()) {
                m_index.erase(it);
                break;
            }
        }
        if (slot.object) {
            slot.destroy(slot.object);
        }
    }
    s_current = m_previous;
}

void World::Install(std::type_index type, void* object, void (*destroy)(void*)) {
    Remove(type);
    m_index[type] = m_slots.size();
    m_slots.push_back({object, destroy});
}

void World::Remove(std::type_index type) {
    auto it = m_index.find(type);
    if (it == m_index.end()) {
        return;
    }
    Slot& slot = m_slots[it->second];
    void* object = slot.object;
    auto destroy = slot.destroy;
    // The slot stays (emptied) so the indices of later slots keep their meaning.
    slot.object = nullptr;
    m_index.erase(it);
    if (object) {
        destroy(object);
    }
}

}  // namespace engine
