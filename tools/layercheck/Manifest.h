#pragma once
// The target manifest CMake writes at generate time (cmake/GameLayers.cmake): every target of
// the build with its folder, sources and links. Paths here are relative to the repository root.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/layercheck/LinkList.h"

namespace layercheck {

struct Target {
    std::string name;
    std::string type;  // CMake's TYPE: STATIC_LIBRARY, EXECUTABLE, INTERFACE_LIBRARY, ...
    std::string dir;   // the folder whose CMakeLists.txt made it
    std::vector<std::string> sources;      // files outside the root are left out
    std::vector<LinkItem> links;           // LINK_LIBRARIES: what its own files use
    std::vector<LinkItem> interfaceLinks;  // INTERFACE_LINK_LIBRARIES: what it passes on

    bool IsExecutable() const { return type == "EXECUTABLE"; }
};

struct Manifest {
    std::filesystem::path root;
    std::vector<Target> targets;
};

// Throws std::runtime_error naming the line of anything it cannot read.
Manifest ParseManifest(std::string_view text);
Manifest LoadManifest(const std::filesystem::path& file);

// path made relative to root, in generic form; empty when it lies outside root.
std::string RelativeTo(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace layercheck
