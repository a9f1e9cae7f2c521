/*
 * Checks percent-encoding and redaction of text, and the age worked out from a birthday string.
 * Every test is a table or a short list of inputs with the exact result expected. Only the age
 * test creates a World, because it sets the server clock from the engine's time.
 */
#include "game/net/NetText.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/framework/utils/Tools.h"
#include "game/net/IdentityAge.h"

namespace {

TEST(PercentEncode, UnreservedStayEverythingElseIsEscaped) {
    const std::pair<const char*, const char*> cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"k=v&x", "k%3Dv%26x"},
        {"100%", "100%25"},
        {"元", "%E5%85%83"},
        {"{\"a\":1}", "%7B%22a%22%3A1%7D"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(NetText::PercentEncode(plain), encoded) << plain;
    }
}

TEST(Redact, ShowsAtMostFourCharactersAndTheLength) {
    EXPECT_EQ(NetText::Redact("token-0123456789"), "toke…(16)");
    EXPECT_EQ(NetText::Redact("short"), "…(5)");
    EXPECT_EQ(NetText::Redact(""), "");
    EXPECT_EQ(NetText::RedactAll("a=secret-value-1&b=2", {"secret-value-1"}), "a=secr…(14)&b=2");
}

TEST(IdentityAge, YearsUntilTheBirthdayHasCome) {
    engine::World world;
    const DateTime today(2023, 4, 7, 10, 0, 0);
    Tools::SetServerClock(today, engine::Time::Current().time);
    // With the server day at 2023-04-07, a birthday on that very day already counts (23), while
    // 2000-04-20 is still to come and gives 22. A birthday in the future and a text that is no
    // date both give 0.
    const std::pair<const char*, int> cases[] = {
        {"2000-04-07", 23}, {"2000-04-20", 22}, {"2000-03-31", 23},
        {"2000-05-01", 22}, {"2030-01-01", 0},  {"not a date", 0},
    };
    for (const auto& [birthday, age] : cases) {
        IdentityInfo info;
        info.birthday = birthday;
        EXPECT_EQ(getAge(info), age) << birthday;
    }
}

}  // namespace
