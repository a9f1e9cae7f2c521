#pragma once
// A text resource (JSON tables, view templates): its name and its whole UTF-8 text.

#include <string>

namespace engine {

struct TextAsset {
    std::string name;  // the path or address it was loaded by
    std::string text;
};

}  // namespace engine
