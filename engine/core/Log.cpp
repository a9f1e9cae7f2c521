#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void LogError(std::string_view text) {
    std::fprintf(stderr, "[engine] %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace engine
