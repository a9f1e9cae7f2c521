#pragma once
// The picture scene: the colour groups, the per-block records, the piece overlays, the view
// camera and gestures, and the snapshot camera that turn a read picture into something to paint.

#include <string>

#include "game/coloring/SvgHead.h"

// One colour group; its number on screen is groupId + 1.
struct GroupInfo {
    int groupId = -1;
    std::string colorKey;
    PictureColor color;
    int num = 0;      // blocks of this colour
    int drawnum = 0;  // of those, painted
};
