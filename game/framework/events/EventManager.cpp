/*
 * Looks the registry up through the current World on each call and caches nothing here.
 */
#include "game/framework/events/EventManager.h"

#include "engine/core/World.h"

EventRegistry& EventManager::Registry() {
    return engine::World::Current().Service<EventRegistry>();
}
