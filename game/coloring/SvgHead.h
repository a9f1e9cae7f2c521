#pragma once
// The coloring engine: picture files and the in-memory picture read from them. A picture is
// a set of named layers; block layers carry the paintable regions with their target colours
// and number-label places, line and decoration layers the rest.
// May use: persistence (the cache folder), the framework, engine/core, render and ui, and
// platform/api.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

// A colour as four floats from 0 to 1.
struct PictureColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    bool operator==(const PictureColor&) const = default;
};

// The colour key: eight upper-case hexadecimal digits, two each for red, green, blue, alpha.
inline std::string ColorKeyOf(const PictureColor& c) {
    auto channel = [](float v) {
        const float clamped = v != v ? 0.0f : (v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v));
        return static_cast<unsigned>(std::lround(clamped * 255.0f));
    };
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b),
                  channel(c.a));
    return text;
}

// One layer of a picture.
class SvgHeadInfo {
public:
    std::string headName;
    int headType = 0;  // 0 line layer, 1 block layer, 2 decoration layer
    int headMat = 0;
    int allNum = 0;  // block records
    PictureColor headColor;

    // Per block.
    std::vector<engine::Vector3> txtPos;
    std::vector<engine::Vector2> txtSize;
    std::vector<PictureColor> blockColor;
    std::vector<int> blockVertices;  // per block, then per decoration record
    std::vector<int> blockIndices;

    // Per decoration record.
    std::vector<PictureColor> decorationLineColor;

    // Geometry, in picture pixels / 100 with y upward.
    std::vector<engine::Vector3> verticesV3;
    std::vector<engine::Vector2> uvs;  // block and decoration layers only
    std::vector<int> indicesInt;

    int drawNum = 0;

    bool isBlock() const { return headType == 1; }
    bool isDecoration() const { return headType == 2; }
    bool isLineNormal() const { return headType == 0; }
};

// A whole picture: its layers by name and in file order.
class SvgHead {
public:
    std::vector<std::string> heads;
    std::map<std::string, SvgHeadInfo> headsDict;
    std::vector<std::string> blocks;
    int allBlockCount = 0;
    bool isPic = false;
    bool hasDecoration = false;
    PictureColor backLineColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Vector2 svgSize;

    // Scene-side counter, filled while the scene is built.
    int bCountTemp = 0;
};
