/*
 * Compares two SvgHead objects and reports the first difference as a gtest AssertionResult, for
 * use inside EXPECT_TRUE. Picture-wide fields are checked first, then each layer by name;
 * floating-point data goes through SameBits, while strings and integers use ordinary equality.
 */
#pragma once
// Field-by-field, bit-for-bit comparison of two read pictures, for tests of the picture's
// other sources.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/coloring/SvgHead.h"

// Comparing bytes tells 0.0 from -0.0 and lets a NaN match an identical NaN, unlike ==. T must be
// a plain value without padding or pointers. Empty vectors skip memcmp, since data() may then be
// null.
template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// For vectors the overload above is more specialised and wins; here their internal pointers would
// be compared instead of their elements.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

inline testing::AssertionResult SamePicture(const SvgHead& a, const SvgHead& b) {
    if (a.heads != b.heads || a.blocks != b.blocks || a.allBlockCount != b.allBlockCount ||
        a.isPic != b.isPic || a.hasDecoration != b.hasDecoration ||
        !SameBits(a.backLineColor, b.backLineColor) || !SameBits(a.svgSize, b.svgSize) ||
        a.headsDict.size() != b.headsDict.size()) {
        return testing::AssertionFailure() << "the pictures' heads differ";
    }
    // The map sizes are already equal, so finding each name of a in b also rules out extra layers
    // in b.
    for (const auto& [name, x] : a.headsDict) {
        const auto it = b.headsDict.find(name);
        if (it == b.headsDict.end()) {
            return testing::AssertionFailure() << "layer '" << name << "' is missing";
        }
        const SvgHeadInfo& y = it->second;
        const bool same = x.headName == y.headName && x.headType == y.headType &&
                          x.headMat == y.headMat && x.allNum == y.allNum &&
                          x.drawNum == y.drawNum && SameBits(x.headColor, y.headColor) &&
                          SameBits(x.txtPos, y.txtPos) && SameBits(x.txtSize, y.txtSize) &&
                          SameBits(x.blockColor, y.blockColor) &&
                          x.blockVertices == y.blockVertices && x.blockIndices == y.blockIndices &&
                          SameBits(x.decorationLineColor, y.decorationLineColor) &&
                          SameBits(x.verticesV3, y.verticesV3) && SameBits(x.uvs, y.uvs) &&
                          x.indicesInt == y.indicesInt;
        if (!same) {
            return testing::AssertionFailure() << "layer '" << name << "' differs";
        }
    }
    return testing::AssertionSuccess();
}
