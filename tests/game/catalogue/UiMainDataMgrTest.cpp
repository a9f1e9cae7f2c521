/*
 * Follows the catalogue from received lists to saved ones. OnInit joins the server's packages and
 * daily list with what an earlier save left in the game database; the tests then look at the
 * offered order and at each picture's state, and the save calls write the lists back. A restart is
 * played by calling OnInit again on the same catalogue after a save, so the database carries the
 * progress across. Empty text stands for a server that sends nothing newer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "CatalogueFixture.h"
#include "engine/core/Engine.h"
#include "game/framework/config/GameConfig.h"
#include "game/persistence/UserData.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using State = GlobalEnum::MainItemState;

// The first number of a package is its sequence and the text after it tells whether it is live.
// Package 2 carries "0" and is left out, so four of the six pictures remain.
const std::vector<Package> kThreePackages = {
    {1, "1", {{11, "a1"}, {12, "a2"}}},
    {2, "0", {{21, "b1"}, {22, "b2"}}},
    {3, "1", {{31, "c1"}, {32, "c2"}}, "ssr"},
};

TEST_F(CatalogueTest, FirstStartKeepsLivePackagesInSequenceOrder) {
    LogCapture log;
    catalogue.OnInit(PackageList(kThreePackages), "");
    EXPECT_EQ(catalogue.m_AllData.size(), 4u);
    const std::vector<int> ids = OfferedIds();
    ASSERT_EQ(ids.size(), 4u);
    // Highest sequence first; inside a package any order.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.begin() + 2), (std::set<int>{31, 32}));
    EXPECT_EQ(std::set<int>(ids.begin() + 2, ids.end()), (std::set<int>{11, 12}));
    EXPECT_EQ(ById(31)->LevelType(), GlobalEnum::MainItemLevelType::ssr);
    EXPECT_EQ(ById(31)->Sequence(), 3);
    EXPECT_EQ(ById(11)->JvgUrl(), "http://127.0.0.1:18480/pic/a1.jvg");
    EXPECT_EQ(ById(11)->State(), State::Normal);

    // With nothing saved yet, the start must report at Info level that the local data is null.
    bool noLocal = false;
    for (const std::string& text : log.Texts(LogLevel::Info)) {
        noLocal |= text.find("UiMainDataMgr 的‘本地’数据为 null ") != std::string::npos;
    }
    EXPECT_TRUE(noLocal);
}

TEST_F(CatalogueTest, ResentPicturesKeepTheirProgressUnlessTheirFilesChanged) {
    catalogue.OnInit(PackageList({{5, "1", {{1, "p1"}, {2, "p2"}, {3, "p3"}}}}), "");
    for (int cId : {1, 2, 3}) {
        // Indexing by cId - 1 relies on the pictures standing in the order they were sent, which
        // the next line confirms before anything is painted.
        auto& item = *catalogue.m_AllData[static_cast<std::size_t>(cId - 1)];
        ASSERT_EQ(item.CId(), cId);
        // 30 of the 120 blocks give the 25 percent that picture 1 must still show after the
        // restart.
        for (int block = 0; block < 30; ++block) {
            item.OnChangeState(block);
        }
        item.OnChangeHight(true);
    }
    // Without this save the next OnInit would find no progress to keep or to reset.
    catalogue.SaveMainData();

    // The next start: 1 sent again unchanged, 2 with a new picture file, 3 not sent, 4 new.
    catalogue.OnInit(
        PackageList(
            {{7,
              "1",
              {{1, "p1"}, {2, "p2", 120, "http://127.0.0.1:18480/pic/p2_v2.jvg"}, {4, "p4"}}}},
            "v2"),
        "");
    ASSERT_EQ(catalogue.m_AllData.size(), 4u);
    EXPECT_EQ(catalogue.m_AllData[3]->CId(), 4);  // appended after the saved ones

    EXPECT_FLOAT_EQ(ById(1)->Prog(), 25.0f);
    EXPECT_EQ(ById(1)->Record().size(), 30u);
    EXPECT_TRUE(ById(1)->hight());
    EXPECT_EQ(ById(1)->Sequence(), 7);  // the server's description wins

    EXPECT_FLOAT_EQ(ById(2)->Prog(), 0.0f);
    EXPECT_TRUE(ById(2)->Record().empty());
    EXPECT_FALSE(ById(2)->hight());
    EXPECT_EQ(ById(2)->JvgUrl(), "http://127.0.0.1:18480/pic/p2_v2.jvg");

    // A picture the server no longer sends stays as it was saved, with its old sequence 5 and its
    // progress.
    EXPECT_EQ(ById(3)->State(), State::HasProgress);
    EXPECT_EQ(ById(3)->Sequence(), 5);
    EXPECT_EQ(ById(4)->State(), State::Normal);
    EXPECT_EQ(UserData::timestamp(), "v2");
}

TEST_F(CatalogueTest, ChangedBlockCountOrReducedFileAlsoResetsTheProgress) {
    // The first row changes the block count and the second just the reduced file's address. Either
    // one alone must be enough to drop the record.
    const Picture changed[] = {{1, "p1", 200},
                               {1, "p1", 120, "", "http://127.0.0.1:18480/pic/p1_less_v2.jvg"}};
    for (const Picture& picture : changed) {
        SCOPED_TRACE(picture.blockCount);
        // Removes the lists saved by the previous row, so each row begins with a true first start.
        std::filesystem::remove_all(m_dir / "gamedb");
        catalogue.OnInit(PackageList({{1, "1", {{1, "p1"}}}}), "");
        catalogue.m_AllData[0]->OnChangeState(3);
        catalogue.SaveMainData();
        catalogue.OnInit(PackageList({{1, "1", {picture}}}), "");
        EXPECT_TRUE(ById(1)->Record().empty());
        EXPECT_EQ(ById(1)->BlockCount(), picture.blockCount);
        // Compared with the snapshot the helper builds, so the row that leaves the address blank
        // is also held to what the list carried.
        EXPECT_EQ(ById(1)->LessJvgUrl(), SnapshotJson(picture)["less"].get<std::string>());
    }
}

TEST_F(CatalogueTest, DailyPictureIsOfferedFromItsDayAndNewOnlyThatDay) {
    struct Case {
        int loginDays;
        bool offered, isNew;
    };
    const std::string packages = PackageList({{1, "1", {{1, "p1"}, {2, "d3"}, {3, "d1"}}}});
    const std::string daily = DailyList({{"d3", "3"}, {"d1", "1"}});
    // Picture 2 belongs to day 3. On day 2 it is held back, on day 3 it is offered as new, and on
    // day 4 it is still offered but no longer new. Picture 3 belongs to day 1, so it is due in all
    // three cases and new in none.
    for (const Case& c : {Case{2, false, false}, Case{3, true, true}, Case{4, true, false}}) {
        SCOPED_TRACE(c.loginDays);
        std::filesystem::remove_all(m_dir / "gamedb");
        SetLoginDays(c.loginDays);
        catalogue.OnInit(packages, daily);
        const std::vector<int> ids = OfferedIds();
        if (c.offered) {
            // The latest day due comes first, then the earlier daily picture, then the rest.
            EXPECT_EQ(ids, (std::vector<int>{2, 3, 1}));
        } else {
            // Picture 2 is missing from the offer although its package is live. ById still finds
            // it, as the checks below need.
            EXPECT_EQ(ids, (std::vector<int>{3, 1}));
        }
        EXPECT_EQ(ById(2)->IsNew(), c.isNew);
        EXPECT_EQ(ById(3)->IsNew(), false);
    }
    EXPECT_EQ(UserData::timestampBanner(), "d1");
}

TEST_F(CatalogueTest, DailyListsMergeByResourceCode) {
    SetLoginDays(5);
    LogCapture log;
    // Within one list the first entry for a code wins: x keeps day 1, and the later entry with day
    // 9 is logged as a duplicate and dropped.
    catalogue.OnInit("", DailyList({{"x", "1"}, {"y", "2"}, {"x", "9"}}));
    ASSERT_EQ(catalogue.m_DailyDataDic.Entries().size(), 2u);
    EXPECT_EQ(catalogue.m_DailyDataDic.Find("x")->whatDay, "1");
    bool duplicate = false;
    for (const std::string& text : log.Texts(LogLevel::Info)) {
        duplicate |= text.find("重复的资源名称：x") != std::string::npos;
    }
    EXPECT_TRUE(duplicate);
    catalogue.SaveDailyData();

    // Between lists the newer one wins. y moves from day 2 to day 4 but keeps its place, z is
    // added at the end, and x stays although it was not sent again.
    catalogue.OnInit("", DailyList({{"y", "4"}, {"z", "3"}}, "d2"));
    const auto& entries = catalogue.m_DailyDataDic.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].resourceCode, "x");
    EXPECT_EQ(entries[1].resourceCode, "y");
    EXPECT_EQ(entries[1].whatDay, "4");
    EXPECT_EQ(entries[2].resourceCode, "z");
}

TEST_F(CatalogueTest, EmptyCatalogueSavesEmptyLists) {
    catalogue.OnInit("", "");
    EXPECT_TRUE(catalogue.m_AllData.empty());
    catalogue.SaveMainData();
    catalogue.SaveDailyData();
    // A catalogue that was built but is empty does write its lists, unlike one that was never
    // built, which must leave them alone.
    EXPECT_EQ(tbl_db::read("All_Item"), "[]");
    EXPECT_EQ(tbl_db::read("All_Item_Daily"), "[]");
}

TEST_F(CatalogueTest, SaveDataWritesTheDailyListHalfASecondLater) {
    // Moves time forward by hand; the delayed write of the daily list happens while it advances.
    platform::HeadlessHost host{engine::Engine::Current()};
    SetLoginDays(1);
    catalogue.OnInit(PackageList({{1, "1", {{1, "p1"}, {2, "d1"}}}}), DailyList({{"d1", "1"}}));
    catalogue.m_AllData[0]->OnChangeState(7);
    catalogue.SaveData();
    // The main list is written at once. The daily list is still missing after 0.45 seconds and
    // present after 0.55, which puts the delay between the two.
    EXPECT_NE(tbl_db::read("All_Item"), "");
    EXPECT_EQ(tbl_db::read("All_Item_Daily"), "");
    host.Advance(0.45);
    EXPECT_EQ(tbl_db::read("All_Item_Daily"), "");
    host.Advance(0.1);
    EXPECT_NE(tbl_db::read("All_Item_Daily"), "");

    // Both lists bring the same catalogue back without the server.
    catalogue.OnInit("", "");
    // The login day is still 1, so picture 2 is again in front and new, now from the saved daily
    // list alone.
    EXPECT_EQ(OfferedIds(), (std::vector<int>{2, 1}));
    EXPECT_EQ(ById(1)->Record(), std::vector<int>{7});
    EXPECT_TRUE(ById(2)->IsNew());
}

TEST_F(CatalogueTest, DamagedSavedListIsKeptAsideAndTheServerListUsed) {
    // The text breaks off inside an array, so it cannot be parsed. The start must move it to a
    // .bad file and go on with the server's list instead of failing.
    tbl_db::save("[{\"record\":[1,2", "All_Item");
    catalogue.OnInit(PackageList({{1, "1", {{1, "p1"}}}}), "");
    EXPECT_EQ(catalogue.m_AllData.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(GameDbFile("db_All_Item.dat.bad")));
    catalogue.SaveMainData();
    // A later save writes the list anew and must not remove the damaged copy set aside.
    EXPECT_TRUE(std::filesystem::exists(GameDbFile("db_All_Item.dat.bad")));
}

TEST_F(CatalogueTest, BadReceivedListsAreErrors) {
    // The first text is cut off and the second is valid JSON of the wrong shape, an array where an
    // object is needed. Unlike a damaged saved list, a damaged received one is thrown to the
    // caller.
    EXPECT_THROW(catalogue.OnInit("{\"data\":", ""), RecordError);
    EXPECT_THROW(catalogue.OnInit("[1,2]", ""), RecordError);
    SetLoginDays(1);
    // A day must be a whole number, so "1.5" is refused instead of being read as day 1.
    EXPECT_THROW(catalogue.OnInit(PackageList({{1, "1", {{1, "p1"}}}}), DailyList({{"p1", "1.5"}})),
                 std::invalid_argument);
}

// One odd member of a server list costs only that member: numbers written as text count, and a
// member of an unusable type keeps its default.
TEST_F(CatalogueTest, OddlyTypedMembersOfReceivedListsAreReadLeniently) {
    nlohmann::json list = nlohmann::json::parse(PackageList({{1, "1", {{7, "p7", 300}}}}));
    // A reference into the parsed list, so the edits below change what dump() sends. The two
    // numbers become text and must still arrive as 1 and 300; the grade becomes an array and must
    // fall back to normal.
    nlohmann::json& package = list["data"]["businessPackage"][0];
    package["sequence"] = "1";
    package["qualityGrade"] = nlohmann::json::array();
    package["resourceContents"][0]["contentSnapshot"]["blockCount"] = "300";
    catalogue.OnInit(list.dump(), "");
    ASSERT_EQ(catalogue.m_AllData.size(), 1u);
    ASSERT_NE(ById(7), nullptr);
    EXPECT_EQ(ById(7)->BlockCount(), 300);
    EXPECT_EQ(ById(7)->Sequence(), 1);
    EXPECT_EQ(ById(7)->LevelType(), GlobalEnum::MainItemLevelType::normal);
}

TEST_F(CatalogueTest, UncompleteListFollowsCatalogueOrder) {
    // The package with sequence 2 comes first, so picture 1 leads although it is listed with fewer
    // pictures. Picture 2 gets both of its blocks painted and drops out, which leaves pictures 1
    // and 3.
    catalogue.OnInit(PackageList({{2, "1", {{1, "a", 2}}}, {1, "1", {{2, "b", 2}, {3, "c", 2}}}}),
                     "");
    ById(1)->OnChangeState(0);  // half done
    for (int block : {0, 1}) {
        ById(2)->OnChangeState(block);
    }
    std::vector<int> ids;
    for (const auto& item : catalogue.OnGetUnCompleteItemList()) {
        ids.push_back(item->CId());
    }
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ById(2)->State(), State::Complete);
}

}  // namespace

TEST_F(CatalogueTest, SavingBeforeTheCatalogueIsBuiltKeepsTheSavedPictures) {
    // A session that quits before its login built the catalogue (at the consent screen, say)
    // must not replace the saved lists with empty ones.
    const std::string saved = "[{\"kept\":true}]";
    // The text is a marker and no real picture record, so finding it unchanged afterwards shows
    // that none of the three calls wrote over it.
    ASSERT_TRUE(tbl_db::save(saved, GameConfig::AllItemSaveType));
    ASSERT_TRUE(tbl_db::save(saved, GameConfig::DailyItemSaveType));
    catalogue.SaveMainData();
    catalogue.SaveData();
    catalogue.SaveDailyData();
    EXPECT_EQ(tbl_db::read(GameConfig::AllItemSaveType), saved);
    EXPECT_EQ(tbl_db::read(GameConfig::DailyItemSaveType), saved);

    // The marker is replaced by valid empty lists before the catalogue is built from them. The
    // later comparison with "[]" then shows that saving works again once OnInit has run.
    ASSERT_TRUE(tbl_db::save("[]", GameConfig::AllItemSaveType));
    ASSERT_TRUE(tbl_db::save("[]", GameConfig::DailyItemSaveType));
    catalogue.OnInit(PackageList(kThreePackages), "");
    catalogue.SaveMainData();
    EXPECT_NE(tbl_db::read(GameConfig::AllItemSaveType), "[]") << "a built catalogue saves";
}
