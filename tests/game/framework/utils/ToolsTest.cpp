/*
 * Exercises logging, delegate notification, random numbers, dates, conversions, record ids and
 * scene lists, mostly through static calls on Tools. Those calls keep state between them, such as
 * the log limits, the server clock, the id counter and the sorted lists, so the tests start from
 * the fixture's fresh world. Errors are observed through the captured log, filtered by level, and
 * some tests also read game.log back from the temporary data directory. The last test uses no
 * fixture because it only turns JSON into records and back.
 */
#include "game/framework/utils/Tools.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "tests/game/framework/utils/ToolsFixture.h"

using ToolsTest = ToolsFixture;
using Color = GlobalEnum::DebugColor;

TEST_F(ToolsTest, DebugWrapsColouredLinesAtInfoLevel) {
    Tools::Debug(Color::Normal, "plain");
    // The colour changes only the tag: a red line is still logged at Info, so a search of the
    // Error level does not find it.
    Tools::Debug(Color::Red, "失败");
    Tools::Debug(Color::Yellow, "y");
    Tools::Debug(Color::Green, "g");
    EXPECT_EQ(
        log.Texts(LogLevel::Info),
        (std::vector<std::string>{"plain", "<color=#ff0000ff>失败</color>",
                                  "<color=#ffff00ff>y</color>", "<color=#00ff00ff>g</color>"}));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ToolsTest, LogLinesAlsoReachTheLogFile) {
    Tools::Debug(Color::Normal, "to the file");
    std::string text = Tools::StreamReader(dataDir + "/game.log");
    EXPECT_NE(text.find("[info] to the file\n"), std::string::npos) << text;
}

TEST_F(ToolsTest, LogFileIsPrivateAndHasNoColourTags) {
    Tools::Debug(Color::Red, "失败");
    Tools::Debug(Color::Green, "green <b>bold</b>");
    const std::string path = dataDir + "/game.log";
    const std::string text = Tools::StreamReader(path);
    EXPECT_NE(text.find("[info] 失败\n"), std::string::npos) << text;
    // Only the colour wrapper is taken off for the file; other markup such as <b> is part of the
    // message and stays.
    EXPECT_NE(text.find("[info] green <b>bold</b>\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("color"), std::string::npos) << text;
    // The mask leaves just the permission bits, which must equal 0600: read and write for the
    // owner, nothing for group and others.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The captured copy keeps what the game wrote.
    EXPECT_EQ(log.Texts(LogLevel::Info).front(), "<color=#ff0000ff>失败</color>");
}

// A long answer is cut in the file (on a character boundary), and a full file moves aside to
// "game.log.1" so that the log of a long session stays bounded.
TEST_F(ToolsTest, LongLinesAreCutAndTheFileRotatesBySize) {
    GameLog& gameLog = GameLog::Current();
    gameLog.echoToStdout = false;
    gameLog.maxLineChars = 100;
    gameLog.maxFileBytes = 1000;
    // The 100-byte limit falls after the first byte of a three-byte character, so the cut moves
    // back to byte 99. What is left out is the 6 bytes of the two Chinese characters plus the 500
    // letters, 506 in total.
    Tools::Debug(Color::Normal, std::string(99, 'a') + "提现" + std::string(500, 'b'));
    const std::string path = dataDir + "/game.log";
    std::string text = Tools::StreamReader(path);
    EXPECT_NE(text.find(std::string(99, 'a') + "…(" + std::to_string(6 + 500) + " more bytes)\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(log.Texts(LogLevel::Info).back().size(), 99u + 6u + 500u) << "captured uncut";

    // The 40 lines come to over 1,900 bytes even without their "[info] " prefixes. With those and
    // the cut line they exceed the 2,000 bytes that two files can hold, so the file has to rotate
    // more than once and the oldest lines are lost.
    for (int i = 0; i < 40; ++i) {
        Tools::Debug(Color::Normal, "line " + std::to_string(i) + std::string(40, '.'));
    }
    EXPECT_LE(std::filesystem::file_size(path), 1000u);
    ASSERT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 1000u);
    EXPECT_NE(Tools::StreamReader(path).find("line 39"), std::string::npos);
    EXPECT_EQ(Tools::StreamReader(path + ".1").find("line 0."), std::string::npos)
        << "only one older file is kept";
}

TEST_F(ToolsTest, EngineErrorsGoToTheGameLog) {
    // A component that throws is reported by the engine, not by game code.
    class Throwing : public engine::Component {
    protected:
        void Update() override { throw std::runtime_error("broken update"); }
    };
    engine::Node::Create("n")->AddComponent<Throwing>();
    // The exception must not leave the frame loop, since nothing here catches it.
    engine::Engine::Current().loop().RunFrameAt(0.0);
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken update"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].rfind("[engine] ", 0), 0u);
}

TEST_F(ToolsTest, NotifyCatchesAndGoesOn) {
    std::vector<int> seen;
    int owner = 0;
    // Two handlers throw and one is empty, placed between two that record. The last one shows that
    // neither a failure nor an empty entry stops the round: 3 gives {3, 30}.
    std::vector<engine::Delegate<void(int)>> handlers{
        engine::Delegate<void(int)>::Keyed(&owner, [&](int v) { seen.push_back(v); }),
        engine::Delegate<void(int)>::Keyed(&owner, [](int) { throw std::runtime_error("boom"); }),
        engine::Delegate<void(int)>::Keyed(&owner, [](int) { throw 42; }),
        engine::Delegate<void(int)>(),
        engine::Delegate<void(int)>::Keyed(&owner, [&](int v) { seen.push_back(v * 10); }),
    };
    Tools::Notify(handlers, 3);
    EXPECT_EQ(seen, (std::vector<int>{3, 30}));
    // The text of a std::exception is kept, while the thrown int has none and is logged as
    // unknown. The empty delegate leaves no line.
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{"action通知异常-->boom", "action通知异常-->unknown exception"}));

    std::string joined;
    auto three = engine::Delegate<void(int, std::string, double)>::Keyed(
        &owner, [&](int a, std::string b, double c) {
            // std::to_string prints a double with six decimals, hence "0.500000" in the result.
            joined = std::to_string(a) + b + std::to_string(c);
        });
    Tools::Notify(three, 1, std::string("x"), 0.5);
    EXPECT_EQ(joined, "1x0.500000");
    Tools::Notify(engine::Action());  // empty: nothing happens
}

TEST_F(ToolsTest, SysRandomStaysInItsRange) {
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        // The upper bound is exclusive, so only four values are possible. Over 500 draws each of
        // them is practically certain to appear, which is what the set size checks.
        int value = Tools::SysRandom(100000, 100004);
        ASSERT_GE(value, 100000);
        ASSERT_LT(value, 100004);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 4u);
    // An empty range returns its bound, but a reversed one throws.
    EXPECT_EQ(Tools::SysRandom(5, 5), 5);
    EXPECT_THROW(Tools::SysRandom(5, 4), std::invalid_argument);
}

TEST_F(ToolsTest, ServerDateRunsOnEngineTime) {
    auto& time = engine::Time::Current();
    time.time = 100.0;
    DateTime first = Tools::GetServerDate();  // no reference yet: the local clock stands in
    EXPECT_LE(std::abs(DateTime::Now().SecondsSince(first)), 5.0);
    time.time = 102.5;
    // Exactly 2.5 seconds pass although hardly any real time did, so the first call must have
    // fixed the reference and later calls only add engine time.
    EXPECT_DOUBLE_EQ(Tools::GetServerDate().SecondsSince(first), 2.5);

    // Ties the server time 23:59:50 to engine time 100. At 112, twelve seconds later, the date has
    // rolled over to 00:00:02 of the next day.
    Tools::SetServerClock(DateTime(2023, 4, 7, 23, 59, 50), 100.0);
    time.time = 112.0;
    EXPECT_EQ(Tools::GetServerDate(), DateTime(2023, 4, 8, 0, 0, 2));
    // Empty or unreadable text gives the current server date, so a caller cannot tell a bad date
    // from "now".
    EXPECT_EQ(Tools::ObjToDateTime(""), DateTime(2023, 4, 8, 0, 0, 2));
    EXPECT_EQ(Tools::ObjToDateTime("not a date"), DateTime(2023, 4, 8, 0, 0, 2));
    EXPECT_EQ(Tools::ObjToDateTime("2020/1/2 3:04:05"), DateTime(2020, 1, 2, 3, 4, 5));
}

TEST_F(ToolsTest, DateRules) {
    struct IntCase {
        DateTime date;
        int expected;
    };
    // The result is milliseconds since 1970 held in an int, so it saturates at both ends instead
    // of wrapping. INT_MAX is 2,147,483,647 ms, or 24 days 20:31:23.647, and is reached on 25
    // January 1970. The check after the loop takes one millisecond less to show that the limit is
    // not applied early.
    for (const auto& c :
         {IntCase{DateTime(1970, 1, 2), 86400000}, IntCase{DateTime(1970, 1, 1), 0},
          IntCase{DateTime(1969, 12, 31), -86400000},
          IntCase{DateTime(1970, 1, 25, 20, 31, 23, 647), INT_MAX},
          IntCase{DateTime(1970, 1, 26), INT_MAX}, IntCase{DateTime(2023, 6, 1, 12, 0, 0), INT_MAX},
          IntCase{DateTime::MinValue(), INT_MIN}}) {
        EXPECT_EQ(Tools::ConvertDateTimeInt(c.date), c.expected) << c.date.ToString();
    }
    EXPECT_EQ(Tools::ConvertDateTimeInt(DateTime(1970, 1, 25, 20, 31, 23, 646)), INT_MAX - 1);

    // 9 April 2023 is a Sunday and counts as 7, not 0; Monday is 1.
    for (const auto& c : {IntCase{DateTime(2023, 4, 9), 7}, IntCase{DateTime(2023, 4, 10), 1},
                          IntCase{DateTime(2023, 4, 15, 23, 59, 59), 6}}) {
        EXPECT_EQ(Tools::GetDayOfWeek(c.date), c.expected) << c.date.ToString();
    }

    // Counts whole periods since 0001-01-01, which lies 719,162 days before 1970. The last second
    // of the day still belongs to that day, and with hourly periods adds 23. A period of zero
    // gives 0 and avoids the division.
    EXPECT_EQ(Tools::TimeCycle(DateTime(1970, 1, 1, 23, 59, 59), 86400), 719162);
    EXPECT_EQ(Tools::TimeCycle(DateTime(1970, 1, 1, 23, 59, 59), 3600), 719162 * 24 + 23);
    EXPECT_EQ(Tools::TimeCycle(DateTime(2023, 1, 1), 0), 0);

    DateTime a(2023, 4, 7, 10, 0, 0);
    // The order of the arguments does not matter and fractions are cut off: 5.9 seconds give 5
    // both ways.
    EXPECT_EQ(Tools::GetSubSeconds(a, DateTime(2023, 4, 7, 10, 0, 5, 900)), 5);
    EXPECT_EQ(Tools::GetSubSeconds(DateTime(2023, 4, 7, 10, 0, 5, 900), a), 5);
    // About 63.8 billion seconds, which does not fit a 32-bit int, so the result type must stay
    // wider.
    EXPECT_EQ(Tools::GetSubSeconds(DateTime::MinValue(), a), a.Ticks() / DateTime::TicksPerSecond);
    // Days are full 24-hour spans, not calendar dates: from the 7th at 10:00 to the 10th at 9:00
    // is 2 days 23 hours, hence 2.
    EXPECT_EQ(Tools::GetSubDays(a, DateTime(2023, 4, 10, 9, 0, 0)), 2);
    EXPECT_EQ(Tools::GetSubDays(DateTime(2023, 4, 10, 10, 0, 0), a), 3);

    EXPECT_EQ(Tools::getDateName(DateTime(2023, 4, 7, 15, 0, 0)), "2023-04-07");
    EXPECT_EQ(Tools::getDateName(DateTime(7, 12, 1)), "0007-12-01");
    EXPECT_EQ(Tools::setDateString("2023-04-07 08:00:00"), DateTime(2023, 4, 7, 8));
    // Unlike ObjToDateTime, this one has no fallback and throws on unreadable text.
    EXPECT_THROW(Tools::setDateString("yesterday"), std::invalid_argument);
}

TEST_F(ToolsTest, Conversions) {
    struct Case {
        const char* text;
        int expected;
    };
    // Text may have blanks around it and one sign directly before the digits. Anything else,
    // including a value outside the int range, gives 0, so 0 does not prove that the text was a
    // number.
    for (const auto& c : {Case{"", 0}, Case{" 42 ", 42}, Case{"-7", -7}, Case{"+7", 7},
                          Case{"3.5", 0}, Case{"3.0", 0}, Case{"2147483647", INT_MAX},
                          Case{"2147483648", 0}, Case{"-2147483648", INT_MIN}, Case{"abc", 0},
                          Case{"12abc", 0}, Case{"+-1", 0}, Case{"- 1", 0}}) {
        EXPECT_EQ(Tools::ObjToInt32(c.text), c.expected) << '"' << c.text << '"';
    }
    // A double with no fraction converts, although the text "3.0" in the table above does not.
    EXPECT_EQ(Tools::ObjToInt32(3.0), 3);
    EXPECT_EQ(Tools::ObjToInt32(3.5), 0);
    EXPECT_EQ(Tools::ObjToInt32(1e10), 0);
    EXPECT_EQ(Tools::ObjToInt32(std::int64_t{3000000000}), 0);
    EXPECT_EQ(Tools::ObjToInt32(-12), -12);

    EXPECT_EQ(Tools::ObjToStr(""), "");
    EXPECT_EQ(Tools::ObjToStr(std::string("x")), "x");
    EXPECT_EQ(Tools::ObjToStr(1.5), "1.5");
    EXPECT_EQ(Tools::ObjToStr(0.1f), "0.1");
    EXPECT_EQ(Tools::ObjToStr(-3), "-3");
    EXPECT_EQ(Tools::ObjToStr(true), "True");

    EXPECT_EQ(Tools::FloatToInt100(12.5f, 100.0f), 1250);
    EXPECT_EQ(Tools::FloatToInt100(1.239f, 100.0f), 123);
    // The product is rounded down, not towards zero: 123.9 gives 123, but -1.5 gives -2.
    EXPECT_EQ(Tools::FloatToInt100(-0.015f, 100.0f), -2);
    EXPECT_EQ(Tools::FloatToInt100(1e8f, 100.0f), 0);  // "1E+10" is not a plain integer
}

TEST_F(ToolsTest, RecordIdCounterWrapsAfter991) {
    std::string id;
    for (int call = 1; call <= 992; ++call) {
        id = Tools::GetRecordID();
        ASSERT_EQ(id.size(), 17u);
        // The counter runs from 1 to 991: call 991 gives 990 % 991 + 1 = 991, and call 992 gives
        // 991 % 991 + 1 = 1. The first call must yield 1, so the count may not carry over from
        // earlier tests.
        int expected = (call - 1) % 991 + 1;
        ASSERT_EQ(std::stoi(id.substr(14)), expected) << "call " << call;
    }
    EXPECT_EQ(id.substr(14), "001");
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(id.substr(0, 4), DateTime::Now().ToString("yyyy"));
}

TEST_F(ToolsTest, SceneStrategyClassification) {
    struct Case {
        const char* code;
        bool withdrawal;
        bool everyDay;
    };
    for (const auto& c :
         {Case{"real_withdrawal", false, true}, Case{"withdrawal_7", true, false},
          Case{"secondLevelFirstWithdrawal", true, false}, Case{"x_real_withdrawal_y", true, true},
          Case{"Withdrawal", false, false}, Case{"daily", false, false}, Case{"", false, false}}) {
        EXPECT_EQ(Tools::SetwithdrawalScenceListData(c.code), c.withdrawal) << c.code;
        EXPECT_EQ(Tools::SetEveryDayListData(c.code), c.everyDay) << c.code;
    }

    auto entry = [](const char* code) {
        SceneList s;
        s.sceneCode = code;
        return s;
    };
    // The entry that matches both tests ends up only in the withdrawal list, so that test takes
    // precedence when sorting. "daily" matches neither and goes into neither sorted list.
    Tools::SetTurn({entry("real_withdrawal"), entry("withdrawal_1"), entry("daily"),
                    entry("x_real_withdrawal_y")});
    ASSERT_EQ(Tools::withdrawalScenceList().size(), 2u);
    EXPECT_EQ(Tools::withdrawalScenceList()[1].sceneCode, "x_real_withdrawal_y");
    ASSERT_EQ(Tools::everyDayList().size(), 1u);
    // A later answer (a new login) replaces the sorted lists instead of adding to them.
    Tools::SetTurn({entry("withdrawal_2")});
    ASSERT_EQ(Tools::scenceList().size(), 1u);
    EXPECT_EQ(Tools::scenceList()[0].sceneCode, "withdrawal_2");
    ASSERT_EQ(Tools::withdrawalScenceList().size(), 1u);
    EXPECT_EQ(Tools::withdrawalScenceList()[0].sceneCode, "withdrawal_2");
    EXPECT_TRUE(Tools::everyDayList().empty());
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"场景策略返回-每日红包"}));
}

TEST(SceneListRecord, ReadsTheServerEntry) {
    // "SceneCode" is read despite its capital, and the unknown member "extra" is ignored. Writing
    // the record back uses the record's own spelling and member order.
    auto list = RecordFromText<std::vector<SceneList>>(
        R"([{"sceneDesc":"d","SceneCode":"real_withdrawal","sceneName":"n","prizeType":"cash",)"
        R"("sceneId":"9","id":"12","ratio":"0.5","qualifyNum":3,"extra":true}])");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].sceneCode, "real_withdrawal");
    EXPECT_EQ(list[0].ratio, "0.5");
    EXPECT_EQ(list[0].qualifyNum, 3);
    EXPECT_EQ(
        RecordToText(list[0]),
        R"({"sceneDesc":"d","sceneCode":"real_withdrawal","sceneName":"n","prizeType":"cash",)"
        R"("sceneId":"9","id":"12","ratio":"0.5","qualifyNum":3})");
}
