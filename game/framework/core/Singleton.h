#pragma once
// Base of a service that is a component of a scene node (UI manager, timers, web transport,
// audio, ...). Instance() finds the node carrying a T, or makes one named after T. Once that
// node is destroyed the `Destory` flag of T is set and Instance() returns null for the rest
// of the World's life. The state belongs to the current World, so a new World starts clean.
// The framework's core (this folder) may use engine/core and framework/utils.

#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/framework/core/TypeName.h"

// Per-type records of the Singleton<T> services of one World.
class SingletonRegistry {
public:
    struct Entry {
        engine::Ref<engine::Component> instance;
        bool Destory = false;
    };
    Entry& For(std::type_index type) { return m_entries[type]; }

private:
    std::unordered_map<std::type_index, Entry> m_entries;
};

template <typename T>
class Singleton : public engine::Component {
public:
    // The single T, or null once its node has been destroyed (during shutdown too).
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (engine::World::Current().tearingDown()) {
            return nullptr;  // shutdown: nothing is found or made any more
        }
        SingletonRegistry::Entry& entry = Registry();
        if (entry.Destory) {
            return nullptr;
        }
        if (T* existing = dynamic_cast<T*>(entry.instance.Get())) {
            return existing;
        }
        T* found = FindExisting();
        if (!found) {
            engine::Node* node = engine::Node::Create(std::string(TypeNameOf<T>()));
            found = node->AddComponent<T>();
        }
        entry.instance = found;
        return found;
    }

    // The single T if it has been made and still lives, or null; never makes one (a server
    // answer or a tip must not create the service it reports to).
    static T* Existing() {
        engine::World& world = engine::World::Current();
        if (world.tearingDown()) {
            return nullptr;
        }
        auto* registry = world.FindService<SingletonRegistry>();
        if (registry == nullptr) {
            return nullptr;
        }
        return dynamic_cast<T*>(registry->For(std::type_index(typeid(T))).instance.Get());
    }

    // Set when the instance's node is destroyed; stays set. Readable and settable.
    static bool& Destory() { return Registry().Destory; }

protected:
    Singleton() = default;

    // A service with its own OnDestroy (TimeMgr) replaces this and leaves the flag alone.
    void OnDestroy() override {
        if (engine::World* world = engine::World::TryCurrent()) {
            if (auto* registry = world->FindService<SingletonRegistry>()) {
                registry->For(std::type_index(typeid(T))).Destory = true;
            }
        }
    }

private:
    static SingletonRegistry::Entry& Registry() {
        return engine::World::Current().Service<SingletonRegistry>().For(
            std::type_index(typeid(T)));
    }

    static T* FindExisting() {
        for (engine::Node* root : engine::Engine::Current().scenes().allRoots()) {
            if (T* t = root->GetComponentInChildren<T>()) {
                if (!t->IsDestroying()) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    // Re-entrant: a service's Awake may ask for a service whose Awake asks for the first.
    static inline std::recursive_mutex _lock;
};
