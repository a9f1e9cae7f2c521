// The remote configuration: defaults, the validity rules, the saved copy and the readers.

#include <gtest/gtest.h>

#include "game/framework/utils/ServerRecord.h"
#include "platform/api/JsonDepth.h"
#include "tests/game/net/NetFixture.h"
#include "tests/support/CaptureServer.h"

namespace {

class ConfigTest : public NetTest {
protected:
    ConfigTest() { configJson::lan_sys() = "zh_android"; }

    // Downloads the served text; true when the callback ran.
    bool Download(const std::string& body, int status = 200) {
        server.Script({{status, {{"Date", "Fri, 07 Apr 2023 02:00:00 GMT"}}, body}});
        bool called = false;
        Run(web().HttpCdnConfigGet(server.BaseUrl() + "/game.json?t=",
                                   engine::Action::Keyed(this, [&called] { called = true; })));
        return called;
    }

    CaptureServer server;
};

TEST_F(ConfigTest, StateAndVerAloneGiveEveryDefault) {
    EXPECT_TRUE(Download(R"({"state":"suc","ver":1})"));
    ASSERT_TRUE(web().Config);
    EXPECT_EQ(RecordToJson(*web().Config), RecordToJson(configJson{}));
    const configJson& c = *web().Config;
    EXPECT_EQ(c.levelX, 5);
    EXPECT_EQ(c.freeChannel.size(), 5u);
    EXPECT_EQ(c.attributionCode.size(), c.ecpmComparedValues.size() + 1);
    EXPECT_EQ(configJson::FloatList(c.minEcpmRange).size(),
              configJson::FloatList(c.maxEcpmRange).size());
    EXPECT_FALSE(configJson::IsOn(c.isOpenHighEcpm));
    EXPECT_EQ(c.close_Channelversion, (std::vector<int>{1, 2}));
    // The saved copy is the game's own serialisation.
    EXPECT_EQ(tbl_db::read("zh_android"), c.ToString());
}

TEST_F(ConfigTest, VersionZeroIsSavedButNotUsed) {
    EXPECT_FALSE(Download(R"({"state":"suc","ver":0,"LEVELX":9})"));
    ASSERT_TRUE(web().Config);
    EXPECT_EQ(web().Config->levelX, 9);  // member names without regard to case
    EXPECT_NE(tbl_db::read("zh_android").find("\"levelX\":9"), std::string::npos);
}

struct FallBackCase {
    const char* name;
    int status;
    const char* body;
};

TEST_F(ConfigTest, UnusableDownloadsFallBackToTheSavedCopy) {
    configJson saved;
    saved.levelX = 7;
    tbl_db::save(saved.ToString(), "zh_android");
    const FallBackCase cases[] = {
        {"server error", 500, R"({"state":"suc","ver":1,"levelX":3})"},
        {"no marker", 200, R"({"state":"ok","ver":1,"levelX":3})"},
        {"not an object", 200, R"(["suc",{"state":"suc","ver":1,"levelX":3}])"},
        {"not json", 200, "suc{"},
    };
    for (const FallBackCase& c : cases) {
        web().Config.reset();
        EXPECT_TRUE(Download(c.body, c.status)) << c.name;
        ASSERT_TRUE(web().Config) << c.name;
        EXPECT_EQ(web().Config->levelX, 7) << c.name;
    }
}

// A hostile download nested far deeper than any configuration is refused as text, before any
// reader recurses into it, and the saved copy applies; so does an envelope nested that deep.
TEST_F(ConfigTest, DeeplyNestedJsonIsRefusedWithoutCrashing) {
    configJson saved;
    saved.levelX = 7;
    tbl_db::save(saved.ToString(), "zh_android");
    const int depth = 150000;
    const std::string nested = R"({"state":"suc","ver":1,"levelX":3,"apk_channel":)" +
                               std::string(depth, '[') + std::string(depth, ']') + "}";
    web().Config.reset();
    EXPECT_TRUE(Download(nested));
    ASSERT_TRUE(web().Config);
    EXPECT_EQ(web().Config->levelX, 7);

    const std::string envelope =
        R"({"code":6000,"records":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_THROW(ServerRecordFromText<webRet>(envelope), RecordError);
}

TEST(JsonNesting, CountsBracketsOutsideStrings) {
    struct Case {
        std::string text;
        int limit;
        bool within;
    };
    const Case cases[] = {
        {"{}", 1, true},
        {"{\"a\":[1,{\"b\":2}]}", 3, true},
        {"{\"a\":[1,{\"b\":2}]}", 2, false},
        {"\"[[[[[\"", 1, true},      // inside a string
        {"[\"\\\"[[[\"]", 1, true},  // an escaped quote keeps the string open
        {std::string(65, '[') + std::string(65, ']'), 64, false},
        {std::string(64, '[') + std::string(64, ']'), 64, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::JsonNestingWithin(c.text, c.limit), c.within) << c.text;
    }
}

// A number written as text is read as the number; a member of an unusable type keeps its default
// and is named in a red line; the file itself is still accepted and replaces the saved copy.
TEST_F(ConfigTest, NumbersAsTextReadAndUnusableMembersKeepTheirDefault) {
    configJson saved;
    saved.newGold = 3;
    saved.levelX = 7;
    tbl_db::save(saved.ToString(), "zh_android");
    EXPECT_TRUE(Download(R"({"state":"suc","ver":"1","newGold":"8","levelX":"three"})"));
    ASSERT_TRUE(web().Config);
    EXPECT_EQ(web().Config->newGold, 8);
    EXPECT_EQ(web().Config->levelX, 5);
    EXPECT_EQ(tbl_db::read("zh_android"), web().Config->ToString());
    bool named = false;
    for (const std::string& line : log.Texts(LogLevel::Info)) {
        named = named || (line.rfind("<color=#ff0000ff>", 0) == 0 &&
                          line.find("configJson.levelX") != std::string::npos);
    }
    EXPECT_TRUE(named);
}

TEST_F(ConfigTest, FreshInstallationTakesNumbersWrittenAsText) {
    EXPECT_TRUE(Download(R"({"state":"suc","ver":1,"newGold":"8"})"));
    ASSERT_TRUE(web().Config);
    EXPECT_EQ(web().Config->newGold, 8);
}

// The saved copy is the game's own text and keeps the strict reading.
TEST(ConfigSavedCopy, ReadsStrictly) {
    EXPECT_THROW(configJson::ParseSaved(R"({"state":"suc","newGold":"8"})"), RecordError);
    EXPECT_EQ(configJson::ParseSaved(R"({"state":"suc","newGold":4})").newGold, 4);
}

TEST_F(ConfigTest, NeitherDownloadNorCopyGivesNoCallback) {
    EXPECT_FALSE(Download("gone", 404));
    EXPECT_FALSE(web().Config);
}

TEST_F(ConfigTest, ChannelEntryIsCopiedWithItsFallBack) {
    configJson c = configJson::Parse(R"({"apkurl":"top","apk_channel":{
        "0":{"apkurl":"default","ad_version":2},
        "vivo":{"apkurl":"vivo-url","apkvercode":12,"close_Channelversion":"none"}}})");
    configJson vivo = c;
    vivo.ApplyChannel("vivo");
    EXPECT_EQ(vivo.apkurl, "vivo-url");
    EXPECT_EQ(vivo.apkvercode, 12);
    EXPECT_TRUE(vivo.close_Channelversion.empty());
    configJson other = c;
    other.ApplyChannel("oppo");
    EXPECT_EQ(other.apkurl, "default");
    EXPECT_EQ(other.ad_version, 2);

    configJson bare = configJson::Parse(R"({"apkurl":"top","apk_channel":{"vivo":{}}})");
    bare.ApplyChannel("oppo");
    EXPECT_EQ(bare.apkurl, "top");
}

TEST(ConfigLists, CommaListsAllowBlanks) {
    EXPECT_EQ(configJson::IntList("-1, 3000, 12000"), (std::vector<int>{-1, 3000, 12000}));
    EXPECT_EQ(configJson::FloatList("0.4,6"), (std::vector<float>{0.4f, 6.0f}));
    EXPECT_EQ(configJson::IntList("1,x,3"), (std::vector<int>{1, 0, 3}));
    EXPECT_TRUE(configJson::IntList("").empty());
}

}  // namespace
