#pragma once
// Base of the plain data managers (player data, catalogue, tasks, ...). The single instance
// belongs to the current World, so a fresh World starts with fresh managers.

#include "engine/core/World.h"

template <typename T>
class SingletonData {
public:
    // Made with T's parameterless constructor on first use; lives as long as the World. The
    // game runs on one thread, so no lock is taken.
    static T& Instance() { return engine::World::Current().Service<T>(); }

protected:
    SingletonData() = default;
};
