/*
 * Checks a single catalogue picture's record: how painted blocks become progress and a state, how
 * the record is written as text and read back, what an unknown grade turns into, and which local
 * file names come out of the picture's code. The items are built from Saved(), changed through the
 * OnChange and OnSet calls, and then judged by their getters or by the saved text.
 */
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "game/catalogue/MainItemData.h"

namespace {

using State = GlobalEnum::MainItemState;

// The cId is fixed at 7, and the log line expected for an unknown grade depends on that number.
MainItemSaveData Saved(int blockCount, const std::string& grade = "normal",
                       const std::string& code = "pic7") {
    MainItemSaveData data;
    data.qualityGrade = grade;
    data.ContentResData.code = code;
    data.ContentResData.cId = 7;
    data.ContentResData.blockCount = blockCount;
    return data;
}

class MainItemDataTest : public CatalogueTest {};

TEST_F(MainItemDataTest, ProgressCountsEachPaintedBlockOnce) {
    MainItemData item(Saved(120));
    // Painting a block twice must count once: 30 of 120 blocks is 25 percent, while counting the
    // calls would give 50.
    for (int block = 0; block < 30; ++block) {
        item.OnChangeState(block);
        item.OnChangeState(block);
    }
    EXPECT_FLOAT_EQ(item.Prog(), 25.0f);
    EXPECT_EQ(item.State(), State::HasProgress);
    for (int block = 30; block < 120; ++block) {
        item.OnChangeState(block);
    }
    EXPECT_FLOAT_EQ(item.Prog(), 100.0f);
    EXPECT_EQ(item.State(), State::Complete);

    // -1 paints nothing: it sets the state to Normal and leaves the 120 recorded blocks alone. The
    // call without an argument then works the state out from the record again, so it returns to
    // Complete.
    item.OnChangeState(-1);
    EXPECT_EQ(item.State(), State::Normal);
    EXPECT_EQ(item.Record().size(), 120u);
    item.OnChangeState();
    EXPECT_EQ(item.State(), State::Complete);

    item.ClearData();
    EXPECT_TRUE(item.Record().empty());
    EXPECT_EQ(item.Prog(), 0.0f);
    EXPECT_EQ(item.State(), State::Normal);
}

TEST_F(MainItemDataTest, PictureWithoutBlocksNeverSavesAnInfiniteProgress) {
    MainItemData item(Saved(0));
    // One painted block over a count of 0 would divide to infinity, which JSON has no number for,
    // so progress must stay 0.
    item.OnChangeState(0);
    EXPECT_EQ(item.Prog(), 0.0f);
    EXPECT_NE(item.GetSaveData().find("\"prog\":0"), std::string::npos);
}

TEST_F(MainItemDataTest, SavedStateIsWrittenInFieldOrderAndReadsBack) {
    MainItemData item(Saved(4, "sr"));
    item.OnChangeState(2);
    item.OnChangeHight(true);
    item.OnSetItemNew(true);
    const std::string text = item.GetSaveData();
    // rfind from position 0 can match only at the very start, so this fixes the order of the
    // leading fields.
    EXPECT_EQ(text.rfind("{\"record\":[2],\"prog\":25.0,\"qualityGrade\":\"sr\",\"Sequence\":0,"
                         "\"Status\":\"\",\"ContentResData\":{",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("},\"Hight\":true,\"isNew\":true}"), std::string::npos) << text;
    MainItemData back(RecordFromText<MainItemSaveData>(text));
    EXPECT_EQ(back.SaveData(), item.SaveData());
    EXPECT_EQ(back.State(), State::HasProgress);
    EXPECT_EQ(back.LevelType(), GlobalEnum::MainItemLevelType::sr);
}

TEST_F(MainItemDataTest, UnknownRarityIsNormalAndLogged) {
    LogCapture log;
    MainItemData item(Saved(4, "legendary"));
    EXPECT_EQ(item.LevelType(), GlobalEnum::MainItemLevelType::normal);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().text, "<color=#ff0000ff>品质 转换失败。cid:7</color>");
}

TEST_F(MainItemDataTest, LocalFilesStayInThePictureCacheFolder) {
    const std::string folder = "file://" + m_dir.string() + "/wx/";
    MainItemData item(Saved(4, "normal", "tree_01"));
    EXPECT_EQ(item.localSave(), folder + "tree_01_save.png");
    EXPECT_EQ(item.localHhdPhoto(), folder + "tree_01_hhdPhoto.png");
    EXPECT_EQ(item.localSharePhoto(), folder + "tree_01_sharePhoto.png");

    // The first row passes unchanged. A leading dot and both kinds of slash become underscores,
    // while later dots stay. The last code is one character of three UTF-8 bytes and gives three
    // underscores, so the replacement goes byte by byte.
    const std::vector<std::pair<std::string, std::string>> codes = {
        {"A-b.c_9", "A-b.c_9"}, {"../../etc/x", "_._.._etc_x"}, {"a\\b", "a_b"}, {"花", "___"}};
    for (const auto& [code, name] : codes) {
        EXPECT_EQ(MainItemData::FileNamePart(code), name) << code;
    }
}

}  // namespace
