#pragma once
// The #include lines of a C++ file, outside comments and #if 0 blocks.

#include <string>
#include <string_view>
#include <vector>

namespace layercheck {

struct Include {
    int line = 0;  // from 1
    std::string path;
    bool angled = false;  // <...> rather than "..."
};

std::vector<Include> ScanIncludes(std::string_view text);

}  // namespace layercheck
