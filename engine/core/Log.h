#pragma once
// Engine-level error lines (a component that threw, a refused call). They go to stderr; the
// game's own log lines go through its Tools helpers.

#include <string_view>

namespace engine {

void LogError(std::string_view text);

}  // namespace engine
