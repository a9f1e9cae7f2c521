#pragma once
// The one context object per run. Everything process-wide (scene, frame loop, timers, event
// registry, services and data managers) hangs off the current World, so every test can start
// from a fresh one and nothing leaks between runs.

#include <cassert>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class World {
public:
    // Makes this World the current one; the previous one comes back when it is destroyed.
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current() {
        assert(s_current && "No World exists: create an engine::World before using the game");
        return *s_current;
    }
    static World* TryCurrent() { return s_current; }

    // True while the World's services are being destroyed; lookups that would make new
    // services (singletons) should give up instead.
    bool tearingDown() const { return m_tearingDown; }

    // The World's single T, made with T's default constructor on first use.
    template <typename T>
    T& Service() {
        if (T* found = FindService<T>()) {
            return *found;
        }
        return Emplace<T>();
    }

    template <typename T>
    T* FindService() const {
        auto it = m_index.find(std::type_index(typeid(T)));
        return it == m_index.end() ? nullptr : static_cast<T*>(m_slots[it->second].object);
    }

    // Replaces (or installs) the World's T with an object built from the arguments.
    template <typename T, typename... A>
    T& Emplace(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Install(std::type_index(typeid(T)), raw, [](void* p) { delete static_cast<T*>(p); });
        owned.release();
        return *raw;
    }

    // Destroys one service now; later requests make a new one.
    template <typename T>
    void Drop() {
        Remove(std::type_index(typeid(T)));
    }

private:
    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
    };

    void Install(std::type_index type, void* object, void (*destroy)(void*));
    void Remove(std::type_index type);

    // Slots in creation order so that teardown runs newest first.
    std::vector<Slot> m_slots;
    std::unordered_map<std::type_index, std::size_t> m_index;
    World* m_previous = nullptr;
    bool m_tearingDown = false;

    static inline World* s_current = nullptr;
};

}  // namespace engine
