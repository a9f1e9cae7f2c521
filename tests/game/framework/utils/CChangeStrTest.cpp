/*
 * Checks that CChangeStr::jje undoes jja for every one-byte key, that the byte steps jiad and jied
 * follow the constants in DeploymentSettings, and that the utf8 helpers repair and convert text as
 * expected. Scrambled output is itself text, holding each byte as one character up to U+00FF.
 * Random inputs come from generators with fixed seeds, so a failing case comes back on the next
 * run.
 */
#include "game/framework/utils/CChangeStr.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/core/World.h"
#include "game/framework/config/DeploymentSettings.h"
#include "game/framework/utils/Utf8.h"

namespace {

// The length counts pieces, not bytes: a piece is one byte, one four-byte character or two Chinese
// characters of three bytes each. The result is repaired because jje returns well-formed text, so
// broken input could not come back unchanged.
std::string RandomText(std::mt19937& rng, std::size_t length) {
    std::uniform_int_distribution<int> kind(0, 3);
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
        switch (kind(rng)) {
            case 0:
                bytes += static_cast<char>(rng() % 128);
                break;
            case 1:
                bytes += "中文";
                break;
            case 2:
                bytes += "\xF0\x9F\x8E\xA8";  // outside the basic plane
                break;
            default:
                bytes += static_cast<char>(rng() % 256);  // random bytes, repaired below
                break;
        }
    }
    return utf8::Sanitize(bytes);
}

// ToLatin1 turns a character above U+00FF into '?', so such text does not survive the round trip:
// "中" would come back as "?".
bool OneCharacterPerByte(const std::string& text) {
    return utf8::FromLatin1(utf8::ToLatin1(text)) == text;
}

}  // namespace

TEST(CChangeStr, RoundTripsAnyTextUnderEveryKey) {
    engine::World world;
    std::mt19937 rng(12345);
    // The last entry needs its explicit length, since a plain C string would end at the leading
    // zero byte.
    std::vector<std::string> texts{"", "hello", "{\"a\":1,\"名\":\"值\"}", std::string("\0x", 2)};
    for (int i = 0; i < 8; ++i) {
        texts.push_back(RandomText(rng, 40));
    }
    for (int k = 0; k < 256; ++k) {
        auto key = static_cast<std::uint8_t>(k);
        for (const auto& text : texts) {
            std::string scrambled = CChangeStr::jja(text, key);
            ASSERT_TRUE(OneCharacterPerByte(scrambled));
            ASSERT_EQ(CChangeStr::jje(scrambled, key), text) << "key " << k;
        }
    }
}

TEST(CChangeStr, ByteTransformsUseTheDeploymentConstants) {
    engine::World world;
    auto& settings = DeploymentSettings::Current();
    settings.scrambleX1 = 0x5A;
    settings.scrambleX2 = 0xC3;
    // ((0x41 ^ 0x5A) - 0x27) ^ 0xC3 = (0x1B - 0x27) ^ 0xC3 = 0xF4 ^ 0xC3 = 0x37
    EXPECT_EQ(CChangeStr::jiad(0x41, 0x27), 0x37);
    // Backwards: 0x37 ^ 0xC3 = 0xF4, plus 0x27 wraps to 0x1B, and 0x1B ^ 0x5A = 0x41.
    EXPECT_EQ(CChangeStr::jied(0x37, 0x27), 0x41);
    EXPECT_EQ(CChangeStr::jja("A", 0x27), "7");
    for (int c = 0; c < 256; ++c) {
        for (int k = 0; k < 256; k += 17) {
            auto b = static_cast<std::uint8_t>(c);
            auto key = static_cast<std::uint8_t>(k);
            ASSERT_EQ(CChangeStr::jied(CChangeStr::jiad(b, key), key), b);
        }
    }
    std::string before = CChangeStr::jja("same text", 1);
    // The constants are read on each call, so text scrambled under old values no longer matches
    // after a change.
    settings.scrambleX2 = 0x11;
    EXPECT_NE(CChangeStr::jja("same text", 1), before);
}

TEST(CChangeStr, UnscramblingForeignTextGivesText) {
    engine::World world;
    std::mt19937 rng(7);
    for (const std::string& foreign :
         {std::string("中文不是密文"), std::string("\xff\xfe\x80 broken"), RandomText(rng, 64)}) {
        for (int k : {0, 1, 200}) {
            std::string out = CChangeStr::jje(foreign, static_cast<std::uint8_t>(k));
            // Sanitize leaves well-formed text alone, so equality here means that the output is
            // valid UTF-8.
            EXPECT_EQ(utf8::Sanitize(out), out);
        }
    }
}

TEST(Utf8, RepairsIllFormedSequences) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in;
        std::string out;
    };
    // A cut-off but valid start such as E4 B8 becomes one replacement mark, while bytes that can
    // never belong together get one each: three for a surrogate, two for an overlong form, four
    // for a value above U+10FFFF. The literals are split before "b" because it would be read as
    // another hex digit.
    for (const auto& c :
         {Case{"a\xE4\xB8\xAD"
               "b",
               "a\xE4\xB8\xAD"
               "b"},
          Case{"\xFF", r}, Case{"\xE4\xB8", r}, Case{"\xE4\xB8x", r + "x"},
          Case{"\xED\xA0\x80", r + r + r}, Case{"\xC0\xAF", r + r},
          Case{"\xF4\x90\x80\x80", r + r + r + r}, Case{"\xF0\x9F\x8E\xA8", "\xF0\x9F\x8E\xA8"}}) {
        EXPECT_EQ(utf8::Sanitize(c.in), c.out);
    }
    EXPECT_EQ(utf8::ToLatin1("é中\xFF"), "\xE9??");
    EXPECT_EQ(utf8::FromLatin1("\xE9"), "é");
}
