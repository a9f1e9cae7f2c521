/*
 * Checks that Tint gives a label colour that reads on kPaper while moving no further from the
 * target than it must. Fixed targets go through Tint and ContrastRatio, and the two hue helpers
 * compare each coloured result with its source. A second test pins the range of ContrastRatio, the
 * yardstick of the other two, and the last one puts the block colours of the sample pictures
 * through the same readability check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/coloring/PictureReader.h"
#include "game/coloring/scene/LabelTint.h"

namespace {

using engine::Color;
using label_tint::ContrastRatio;
using label_tint::kPaper;
using label_tint::Tint;

// Hue in degrees, or a negative value for a grey.
float Hue(const Color& c) {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float span = mx - mn;
    // Greys must leave here: the divisions by span below would blow up as it nears zero.
    if (span < 1e-3f) {
        return -1.0f;
    }
    float h = 0.0f;
    if (mx == c.r) {
        // Adding 6 before the wrap keeps hues just below red positive: (1, 0, 0.5) gives -0.5 + 6
        // = 5.5, so 330 degrees.
        h = std::fmod((c.g - c.b) / span + 6.0f, 6.0f);
    } else if (mx == c.g) {
        h = (c.b - c.r) / span + 2.0f;
    } else {
        h = (c.r - c.g) / span + 4.0f;
    }
    return h * 60.0f;
}

float HueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    // Hues lie on a circle: 350 and 10 are 340 apart directly but 20 across zero.
    return std::min(d, 360.0f - d);
}

struct TintCase {
    const char* name;
    Color target;
    bool keepsHue;  // false: no hue to keep (a grey)
};

TEST(LabelTint, ReadableOnThePaperWithTheTargetsHueAndNoDarkerThanNeeded) {
    const TintCase cases[] = {
        {"white", {1, 1, 1, 1}, false},
        {"yellow", {1, 1, 0, 1}, true},
        {"pale pink", {1, 0.8f, 0.85f, 1}, true},
        {"dark navy", {0.05f, 0.08f, 0.3f, 1}, true},
    };
    for (const TintCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Color tint = Tint(c.target);
        const float contrast = ContrastRatio(tint, kPaper);
        EXPECT_GE(contrast, label_tint::kMinContrast);
        // The branch follows the target's measured contrast, so a change to kPaper or kMinContrast
        // moves cases across without editing the table.
        if (ContrastRatio(c.target, kPaper) >= label_tint::kMinContrast) {
            // Already readable: the label shows the target itself.
            EXPECT_NEAR(tint.r, c.target.r, 1e-6f);
            EXPECT_NEAR(tint.g, c.target.g, 1e-6f);
            EXPECT_NEAR(tint.b, c.target.b, 1e-6f);
        } else {
            // Mixed just far enough: more ink than needed would lose colour.
            EXPECT_LT(contrast, label_tint::kMinContrast + 0.05f);
        }
        if (c.keepsHue) {
            EXPECT_LT(HueDistance(Hue(tint), Hue(c.target)), 20.0f);
        }
        EXPECT_EQ(tint.a, 1.0f);
    }
}

TEST(LabelTint, ContrastRatioSpansOneToTwentyOne) {
    // Luminance 1 against 0 gives (1 + 0.05) / (0 + 0.05) = 21, in either order of the arguments.
    EXPECT_NEAR(ContrastRatio({1, 1, 1, 1}, {0, 0, 0, 1}), 21.0f, 1e-3f);
    EXPECT_NEAR(ContrastRatio({0.5f, 0.2f, 0.9f, 1}, {0.5f, 0.2f, 0.9f, 1}), 1.0f, 1e-6f);
    EXPECT_NEAR(ContrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0f, 1e-3f);
}

// Every colour of every sample picture gets a readable label.
TEST(LabelTint, EverySamplePicturesPaletteStaysReadable) {
    const std::filesystem::path dir =
        std::filesystem::path(GAME_SOURCE_ROOT) / "assets/catalogue/pictures";
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".jvg") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        const auto head = PictureReader::ReadFile(bytes);
        ++pictures;
        for (const auto& [name, layer] : head->headsDict) {
            if (!layer.isBlock()) {
                continue;
            }
            for (const PictureColor& p : layer.blockColor) {
                const Color tint = Tint({p.r, p.g, p.b, 1});
                ASSERT_GE(ContrastRatio(tint, kPaper), label_tint::kMinContrast)
                    << name << " colour " << p.r << "," << p.g << "," << p.b;
            }
        }
    }
    // Without this count a folder holding no .jvg files would pass with nothing checked.
    EXPECT_GT(pictures, 0) << "no sample pictures in " << dir;
}

}  // namespace
