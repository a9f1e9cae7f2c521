// The headless demo: runs the game's core without a window and prints what happened.
#include <cstdio>

#include "engine/core/World.h"

int main() {
    engine::World world;
    std::puts("colorgame headless demo: world created");
    return 0;
}
