/*
 * Checks how plain structs are turned into JSON and back through field tables, including the exact
 * text of error messages. GAME_RECORD lists a struct's members; reading looks each of them up in
 * the JSON, and writing emits them in that order. RecordFromText and RecordToText work on text,
 * while RecordFromJson, RecordToJson and RecordFillFromJson work on parsed documents. Strict
 * reading throws a RecordError for a value that does not fit, and lenient reading converts it or
 * skips the member and reports the problem. Two parameterized suites hold the tables of bad and
 * lenient inputs.
 */
#include "game/framework/json/Record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Rarity { Normal = 0, Rare = 1, Epic = 2 };

struct Prize {
    std::string name;
    int amount = 0;
};
GAME_RECORD(Prize, name, amount)

struct Scene {
    // Several defaults differ from zero or empty, so a test can tell a member that kept its
    // default from one that was reset.
    std::string sceneCode = "none";
    int qualifyNum = 7;
    std::int64_t bigId = 0;
    float ratio = 0.5f;
    double weight = 0.0;
    bool enabled = false;
    Rarity rarity = Rarity::Normal;
    std::optional<int> limit;
    std::vector<Prize> prizes;
    std::map<std::string, int> counters;
    Prize main;
};
// The order here is the order of the written members, and also the order in which lenient reading
// reports skipped ones.
GAME_RECORD(Scene, sceneCode, qualifyNum, bigId, ratio, weight, enabled, rarity, limit, prizes,
            counters, main)

struct Base {
    int id = 0;
};
GAME_RECORD(Base, id)

struct Derived : Base {
    std::string label;
};
// The base is named so that its own table is used too: id comes from Base and is written before
// label.
GAME_RECORD_DERIVED(Derived, Base, label)

struct Renamed {
    std::string className;
};
// Gives the name that error messages start with, as in "Scene.qualifyNum". The pointer parameter
// is never read; its type selects the overload and lets argument-dependent lookup find the
// function in the struct's own namespace.
constexpr const char* GameRecordName(const Renamed*) {
    return "Renamed";
}
// Pairs a JSON name with a member. A table by hand is needed here because "class" is a C++ keyword
// and cannot be a member's name.
constexpr auto GameRecordFields(const Renamed*) {
    return std::make_tuple(record_detail::MakeField("class", &Renamed::className));
}

}  // namespace

namespace other {
struct Tagged {
    std::vector<int> ids;
};
// Placed inside the namespace of the struct so that code elsewhere finds the table through the
// type.
GAME_RECORD(Tagged, ids)
}  // namespace other

TEST(RecordJson, ReadsMembersWithoutRegardToCaseAndKeepsDefaults) {
    auto scene = RecordFromText<Scene>(
        R"({"SCENECODE":"daily","QualifyNum":3,"unknown":{"x":[1,2]},"enabled":null})");
    EXPECT_EQ(scene.sceneCode, "daily");
    EXPECT_EQ(scene.qualifyNum, 3);
    EXPECT_FLOAT_EQ(scene.ratio, 0.5f);  // missing
    EXPECT_FALSE(scene.enabled);         // null keeps the default
    EXPECT_FALSE(scene.limit.has_value());
}

TEST(RecordJson, ExactMemberNameWinsOverCaseVariant) {
    auto scene = RecordFromText<Scene>(R"({"QUALIFYNUM":1,"qualifyNum":2})");
    EXPECT_EQ(scene.qualifyNum, 2);
}

TEST(RecordJson, WritesInFieldOrder) {
    Scene scene;
    scene.sceneCode = "w";
    scene.ratio = 0.1f;
    scene.rarity = Rarity::Epic;
    scene.prizes = {{"a", 1}};
    scene.counters = {{"b", 2}, {"a", 1}};
    // The float 0.1f is written as 0.1, without the extra digits it would show after widening to
    // double. The enum appears as its number, the empty optional as null, and the counters come
    // out sorted because std::map keeps its keys in order.
    EXPECT_EQ(RecordToText(scene),
              R"({"sceneCode":"w","qualifyNum":7,"bigId":0,"ratio":0.1,"weight":0.0,)"
              R"("enabled":false,"rarity":2,"limit":null,"prizes":[{"name":"a","amount":1}],)"
              R"("counters":{"a":1,"b":2},"main":{"name":"","amount":0}})");
}

TEST(RecordJson, NestedListsMapsAndOptionalsRoundTrip) {
    Scene scene;
    scene.sceneCode = "红包";
    scene.qualifyNum = -5;
    // This is 2^53 + 1, which a double cannot hold. If the value passed through one on the way, it
    // would come back as 9007199254740992.
    scene.bigId = 9007199254740993LL;
    scene.ratio = 1.25f;
    scene.weight = 1e-7;
    scene.enabled = true;
    scene.rarity = Rarity::Rare;
    // Zero is a value, so it must come back as 0 and not as an empty optional.
    scene.limit = 0;
    scene.prizes = {{"x", 1}, {"y", 2}};
    scene.counters = {{"k", 3}};
    scene.main = {"m", 4};
    auto back = RecordFromText<Scene>(RecordToText(scene));
    EXPECT_EQ(RecordToText(back), RecordToText(scene));
    EXPECT_EQ(back.bigId, 9007199254740993LL);
    ASSERT_EQ(back.prizes.size(), 2u);
    EXPECT_EQ(back.prizes[1].name, "y");
    EXPECT_EQ(back.limit, 0);
    EXPECT_EQ(back.rarity, Rarity::Rare);
}

TEST(RecordJson, IntegerFieldsAcceptWholeFloats) {
    auto scene = RecordFromText<Scene>(R"({"qualifyNum":5.0,"bigId":-3e3,"ratio":2,"weight":1})");
    EXPECT_EQ(scene.qualifyNum, 5);
    // The exponent form is parsed as a floating-point number, but -3e3 is whole and converts to
    // -3000.
    EXPECT_EQ(scene.bigId, -3000);
    EXPECT_FLOAT_EQ(scene.ratio, 2.0f);
    EXPECT_DOUBLE_EQ(scene.weight, 1.0);
}

TEST(RecordJson, BaseClassFieldsComeFirst) {
    Derived d;
    d.id = 4;
    d.label = "x";
    EXPECT_EQ(RecordToText(d), R"({"id":4,"label":"x"})");
    auto back = RecordFromText<Derived>(R"({"ID":9,"Label":"y"})");
    EXPECT_EQ(back.id, 9);
    EXPECT_EQ(back.label, "y");
}

TEST(RecordJson, RecordsInOtherNamespacesAndTopLevelLists) {
    auto list = RecordFromText<std::vector<other::Tagged>>(R"([{"ids":[1,2]},{"ids":null},{}])");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ids, (std::vector<int>{1, 2}));
    EXPECT_TRUE(list[1].ids.empty());
    // A null list and a missing one both stay empty, and an empty list is written as [] rather
    // than null or left out.
    EXPECT_EQ(RecordToText(list), R"([{"ids":[1,2]},{"ids":[]},{"ids":[]}])");
}

TEST(RecordJson, HandWrittenFieldTablesRenameMembers) {
    EXPECT_EQ(RecordFromText<Renamed>(R"({"Class":"x"})").className, "x");
    EXPECT_EQ(RecordToText(Renamed{"y"}), R"({"class":"y"})");
}

TEST(RecordJson, FillKeepsValuesTheJsonLacks) {
    Prize prize{"keep", 1};
    // Fill works on an existing object, so a missing member keeps its current value "keep" instead
    // of the struct's default.
    RecordFillFromJson(nlohmann::json::parse(R"({"amount":2})"), prize);
    EXPECT_EQ(prize.name, "keep");
    EXPECT_EQ(prize.amount, 2);
}

struct Raw {
    nlohmann::json extra;
};
GAME_RECORD(Raw, extra)

TEST(RecordJson, RawJsonFieldsAreKeptAsIs) {
    auto raw = RecordFromText<Raw>(R"({"extra":{"b":[1,{"c":null}],"a":2.5}})");
    EXPECT_EQ(raw.extra["b"][1].contains("c"), true);
    // The keys change places because nlohmann::json sorts object members by name; the nested
    // content is otherwise the same.
    EXPECT_EQ(RecordToText(raw), R"({"extra":{"a":2.5,"b":[1,{"c":null}]}})");

    // Read: refused as text. Built in code: refused when written out.
    std::string deep(300, '[');
    // The brackets balance, so the text is valid JSON and only its depth of 300 arrays can be the
    // reason for refusing it.
    deep += std::string(300, ']');
    EXPECT_THROW(RecordFromText<Raw>(R"({"extra":)" + deep + "}"), RecordError);
    Raw nested;
    for (int i = 0; i < 300; ++i) {
        // Each pass wraps the previous value in one more array, so the null at the start ends up
        // 300 levels deep.
        nested.extra = nlohmann::json::array({nested.extra});
    }
    EXPECT_THROW(RecordToText(nested), RecordError);
}

TEST(RecordJson, ReadsOrderedAndPlainDocuments) {
    // A braced list whose elements are all pairs starting with a string becomes an object, not an
    // array of arrays. Both JSON types must be accepted by the same reading function.
    nlohmann::ordered_json ordered = {{"name", "a"}, {"amount", 3}};
    EXPECT_EQ(RecordFromJson<Prize>(ordered).amount, 3);
    nlohmann::json plain = {{"name", "b"}};
    EXPECT_EQ(RecordFromJson<Prize>(plain).name, "b");
}

struct BadCase {
    const char* text;
    const char* message;
};

// GoogleTest finds this function by the argument's type and shows the JSON text for a parameter;
// without it, the raw bytes of the struct would be printed.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.text;
}

class RecordJsonErrors : public testing::TestWithParam<BadCase> {};

TEST_P(RecordJsonErrors, NamesRecordAndField) {
    try {
        RecordFromText<Scene>(GetParam().text);
        FAIL() << "accepted " << GetParam().text;
    } catch (const RecordError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// The path in each message leads to the exact value: the field name, then [1] for a list position
// or ["b"] for a map key. An optional reports the type it wraps, so limit expects an integer. The
// range cases exceed int (maximum 2147483647, minimum -2147483648), the 64-bit integer (about
// 9.2e18) and float (about 3.4e38).
INSTANTIATE_TEST_SUITE_P(
    WrongTypes, RecordJsonErrors,
    testing::Values(
        BadCase{R"({"qualifyNum":"3"})", "Scene.qualifyNum: expected integer, got string"},
        BadCase{R"({"qualifyNum":1.5})", "Scene.qualifyNum: expected integer, got number 1.5"},
        BadCase{R"({"qualifyNum":3000000000})", "Scene.qualifyNum: 3000000000 is out of range"},
        BadCase{R"({"qualifyNum":-2147483649})", "Scene.qualifyNum: -2147483649 is out of range"},
        BadCase{R"({"qualifyNum":true})", "Scene.qualifyNum: expected integer, got boolean"},
        BadCase{R"({"bigId":1e19})", "Scene.bigId: 1e+19 is out of range"},
        BadCase{R"({"sceneCode":5})", "Scene.sceneCode: expected string, got integer"},
        BadCase{R"({"enabled":1})", "Scene.enabled: expected boolean, got integer"},
        BadCase{R"({"ratio":"0.5"})", "Scene.ratio: expected number, got string"},
        BadCase{R"({"ratio":1e39})", "Scene.ratio: 1e+39 is out of range"},
        BadCase{R"({"rarity":"Rare"})", "Scene.rarity: expected integer, got string"},
        BadCase{R"({"limit":[]})", "Scene.limit: expected integer, got array"},
        BadCase{R"({"prizes":{}})", "Scene.prizes: expected array, got object"},
        BadCase{R"({"prizes":[{},{"amount":"x"}]})",
                "Scene.prizes[1].amount: expected integer, got string"},
        BadCase{R"({"counters":{"a":1,"b":[]}})",
                R"(Scene.counters["b"]: expected integer, got array)"},
        BadCase{R"({"main":"x"})", "Scene.main: expected object, got string"},
        BadCase{R"([1])", "Scene: expected object, got array"}));

// Lenient reading: what other programs write. `changed` lists the members that differ from a
// default Scene afterwards; `skipped` the problems reported for members left as they were.
struct LenientCase {
    const char* text;
    const char* changed;
    std::vector<std::string> skipped;
};

void PrintTo(const LenientCase& c, std::ostream* os) {
    *os << c.text;
}

class RecordJsonLenient : public testing::TestWithParam<LenientCase> {};

TEST_P(RecordJsonLenient, ConvertsTextAndSkipsWhatDoesNotFit) {
    std::vector<std::string> skipped;
    RecordReadOptions options;
    options.lenient = true;
    options.onSkipped = [&skipped](const std::string& problem) { skipped.push_back(problem); };
    const Scene scene = RecordFromText<Scene>(GetParam().text, options);
    nlohmann::ordered_json expected = RecordToJson(Scene{});
    // The expectation is a default Scene with the changed members written over it. Update replaces
    // a top-level member as a whole, so a case that changes only main.name still has to list
    // amount.
    expected.update(nlohmann::ordered_json::parse(GetParam().changed));
    EXPECT_EQ(RecordToJson(scene), expected);
    EXPECT_EQ(skipped, GetParam().skipped);
}

// Text is converted before it is checked, which is why "1.5" is reported as number 1.5 and "three"
// as a string. What gets skipped depends on the container: a bad amount inside a prize loses only
// that member, while one bad counter drops the whole map, including the good entry for "a". In the
// last case counters comes first in the JSON, but prizes is reported first because the fields are
// visited in table order.
INSTANTIATE_TEST_SUITE_P(
    ServerTexts, RecordJsonLenient,
    testing::Values(
        // Numbers written as text.
        LenientCase{R"({"qualifyNum":"3"})", R"({"qualifyNum":3})", {}},
        LenientCase{R"({"qualifyNum":" -4 ","bigId":"9007199254740993"})",
                    R"({"qualifyNum":-4,"bigId":9007199254740993})",
                    {}},
        LenientCase{R"({"qualifyNum":"5.0","rarity":"2"})", R"({"qualifyNum":5,"rarity":2})", {}},
        LenientCase{R"({"ratio":"0.25","weight":"1e3"})", R"({"ratio":0.25,"weight":1000.0})", {}},
        LenientCase{
            R"({"limit":"6","counters":{"a":"1"}})", R"({"limit":6,"counters":{"a":1}})", {}},
        LenientCase{R"({"prizes":[{"name":"a","amount":"2"}]})",
                    R"({"prizes":[{"name":"a","amount":2}]})",
                    {}},
        // Booleans as text or as 0 and 1; numbers and booleans in text fields.
        LenientCase{R"({"enabled":"TRUE"})", R"({"enabled":true})", {}},
        LenientCase{R"({"enabled":1})", R"({"enabled":true})", {}},
        LenientCase{
            R"({"enabled":"1","sceneCode":2.5})", R"({"enabled":true,"sceneCode":"2.5"})", {}},
        LenientCase{R"({"sceneCode":true,"main":{"name":12}})",
                    R"({"sceneCode":"true","main":{"name":"12","amount":0}})",
                    {}},
        // Members that still do not fit keep their default; the rest of the record reads.
        LenientCase{R"({"qualifyNum":"three","sceneCode":"kept"})",
                    R"({"sceneCode":"kept"})",
                    {"Scene.qualifyNum: expected integer, got string"}},
        LenientCase{R"({"qualifyNum":"1.5","enabled":2})",
                    "{}",
                    {"Scene.qualifyNum: expected integer, got number 1.5",
                     "Scene.enabled: expected boolean, got integer"}},
        LenientCase{R"({"qualifyNum":3000000000,"ratio":{}})",
                    "{}",
                    {"Scene.qualifyNum: 3000000000 is out of range",
                     "Scene.ratio: expected number, got object"}},
        LenientCase{R"({"main":"x","ratio":0.75})",
                    R"({"ratio":0.75})",
                    {"Scene.main: expected object, got string"}},
        LenientCase{R"({"prizes":[{},{"name":"b","amount":"x"}]})",
                    R"({"prizes":[{"name":"","amount":0},{"name":"b","amount":0}]})",
                    {"Scene.prizes[1].amount: expected integer, got string"}},
        LenientCase{R"({"counters":{"a":1,"b":[]},"prizes":{}})",
                    "{}",
                    {"Scene.prizes: expected array, got object",
                     R"(Scene.counters["b"]: expected integer, got array)"}}));

TEST(RecordJson, LenientReadingStillRefusesTextThatIsNoRecord) {
    RecordReadOptions options;
    options.lenient = true;
    EXPECT_THROW(RecordFromText<Scene>(R"({"qualifyNum":)", options), RecordError);
    EXPECT_THROW(RecordFromText<Scene>("[1]", options), RecordError);
    // The document is a JSON string that contains "{}". Lenient reading does not parse such text a
    // second time.
    EXPECT_THROW(RecordFromText<Scene>(R"("{}")", options), RecordError);
    // Skipped members of a fill keep what the value held.
    Scene scene;
    scene.qualifyNum = 11;
    RecordFillFromJson(nlohmann::json::parse(R"({"qualifyNum":[]})"), scene, options);
    // The value is the 11 set above, not the default of 7.
    EXPECT_EQ(scene.qualifyNum, 11);
}

TEST(RecordJson, BadTextIsARecordError) {
    try {
        RecordFromText<Scene>(R"({"qualifyNum":)");
        FAIL();
    } catch (const RecordError& e) {
        // Only the start of the message is compared, since the rest depends on the JSON parser's
        // own wording; rfind with position 0 matches at the beginning alone.
        EXPECT_EQ(std::string(e.what()).rfind("Scene: invalid JSON: ", 0), 0u) << e.what();
    }
    EXPECT_THROW(RecordFromText<Scene>(""), RecordError);
    // The byte 0xFF never occurs in valid UTF-8. Reading refuses it, whereas writing puts a
    // replacement character in its place.
    EXPECT_THROW(RecordFromText<Scene>("{\"sceneCode\":\"\xff\"}"), RecordError);
}

TEST(RecordJson, InvalidUtf8IsReplacedOnWriting) {
    Prize prize{"a\xff", 0};
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, so the output is valid text
    // but the original byte cannot be recovered.
    EXPECT_EQ(RecordToText(prize), "{\"name\":\"a\xEF\xBF\xBD\",\"amount\":0}");
}
