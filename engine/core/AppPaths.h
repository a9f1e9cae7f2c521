#pragma once
// Where the game keeps its files: the application's private data directory (logs, save store,
// picture cache). One per World, so a test points it at a fresh temporary folder.

#include <cstdlib>
#include <string>

#include "engine/core/World.h"

namespace engine {

struct AppPaths {
    std::string dataDirectory = DefaultDataDirectory();

    static AppPaths& Current() { return World::Current().Service<AppPaths>(); }

    // $COLORGAME_DATA_DIR, else $XDG_DATA_HOME/colorgame, else $HOME/.local/share/colorgame
    // (the working directory's "colorgame-data" when none of them is set).
    static std::string DefaultDataDirectory() {
        if (const char* dir = std::getenv("COLORGAME_DATA_DIR"); dir && *dir) {
            return dir;
        }
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            return std::string(xdg) + "/colorgame";
        }
        if (const char* home = std::getenv("HOME"); home && *home) {
            return std::string(home) + "/.local/share/colorgame";
        }
        return "colorgame-data";
    }
};

}  // namespace engine
