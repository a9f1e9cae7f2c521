/*
 * Sends an error to the current World's ErrorSink if that has a write function, and otherwise to
 * stderr, which also covers having no World.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/World.h"

namespace engine {

void LogError(std::string_view text) {
    if (const World* world = World::TryCurrent()) {
        if (const ErrorSink* sink = world->FindService<ErrorSink>(); sink && sink->write) {
            sink->write(text);
            return;
        }
    }
    // A string_view need not end in a null, so the length is passed as the precision.
    std::fprintf(stderr, "[engine] %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace engine
