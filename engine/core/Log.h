#pragma once
// Engine-level error lines (a component that threw, a refused call). They go to the current
// World's ErrorSink when one is set (the game's log sets itself), otherwise to stderr.

#include <functional>
#include <string_view>

namespace engine {

struct ErrorSink {
    std::function<void(std::string_view)> write;
};

void LogError(std::string_view text);

}  // namespace engine
