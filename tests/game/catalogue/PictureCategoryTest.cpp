// Picture categories: what the catalogue keeps of the list's "category" member, the chips'
// order, and the catalogue order narrowed to one category.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "game/catalogue/PictureCategory.h"
#include "game/framework/utils/Log.h"

namespace {

// Keeps the order of the items, since the tests compare whole sequences and not just membership.
std::vector<int> Ids(const CategoryItems& items) {
    std::vector<int> ids;
    for (const auto& item : items) {
        ids.push_back(item->CId());
    }
    return ids;
}

// Searches captured lines of any level for a part of their text, so a test need not know the
// colour tags around a message.
bool Logged(const LogCapture& log, const std::string& part) {
    for (const LogLine& line : log.lines()) {
        if (line.text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(CatalogueTest, TheListsCategoryIsKeptAndAnOddOneIsDroppedWithALogLine) {
    nlohmann::json list = nlohmann::json::parse(PackageList(
        {{1, "1", {{1, "a", 25, "", "", "animals"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}}}}));
    auto& contents = list["data"]["businessPackage"][0]["resourceContents"];
    // The odd values go into the parsed JSON after the helper has built a valid list: a number
    // instead of text, a text one character over the limit, and a text with capitals, spaces and
    // an ampersand. Picture 1 stays as the good case beside them.
    contents[1]["contentSnapshot"]["category"] = 7;
    contents[2]["contentSnapshot"]["category"] = std::string(kMaxCategoryLength + 1, 'x');
    contents[3]["contentSnapshot"]["category"] = "Flowers & more";
    // 5 has none, as from a server that does not know categories.
    LogCapture log;
    catalogue.OnInit(list.dump(), "");
    ASSERT_EQ(catalogue.m_AllData.size(), 5u) << "an odd category costs no picture";

    const struct {
        int cId;
        const char* category;
        const char* logged;  // part of the red line, or null for none
    } cases[] = {
        {1, "animals", nullptr},
        {2, "", "category of cId 2 ignored"},
        {3, "", "category of cId 3 ignored"},
        {4, "", "category of cId 4 ignored"},
        {5, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cId);
        // Stops here if the picture was dropped, because the next line dereferences the result.
        ASSERT_NE(ById(c.cId), nullptr);
        EXPECT_EQ(ById(c.cId)->Category(), c.category);
        if (c.logged) {
            EXPECT_TRUE(Logged(log, c.logged));
        }
    }
    // The loop skips the log check for rows without a message, so the absence of a line is checked
    // here. The space after the number keeps cId 1 from matching a longer id such as 12.
    EXPECT_FALSE(Logged(log, "category of cId 1 "));
    EXPECT_FALSE(Logged(log, "category of cId 5 "));
}

TEST_F(CatalogueTest, TheCategoryIsSavedWithThePictureAndSurvivesAStartWithoutTheList) {
    catalogue.OnInit(PackageList({{1, "1", {{1, "a", 25, "", "", "food"}, {2, "b"}}}}), "");
    // The save has to come before the second OnInit: that one receives no list, so the saved
    // record is the sole source of the category.
    catalogue.SaveMainData();
    catalogue.OnInit("", "");  // the server sends nothing newer
    ASSERT_NE(ById(1), nullptr);
    EXPECT_EQ(ById(1)->Category(), "food");
    EXPECT_EQ(ById(2)->Category(), "");
}

TEST_F(CatalogueTest, NarrowingToACategoryKeepsTheCatalogueOrderWithTheDailyPicturesInFront) {
    InitCategorisedCatalogue();
    const CategoryItems& all = catalogue.AllData();
    // This order is the reference for the cases below: each narrowed list is this one with items
    // left out and nothing moved. Picture 41 is in none of the named categories tested, so it
    // shows up just under the empty key, which means no narrowing.
    ASSERT_EQ(Ids(all), (std::vector<int>{71, 61, 51, 41, 31, 21, 11}));

    const struct {
        const char* key;
        std::vector<int> ids;
    } cases[] = {
        {"", {71, 61, 51, 41, 31, 21, 11}},
        {"animals", {61, 31, 11}},
        {"mandalas", {71, 51}},
        {"food", {21}},
        {"flowers", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Ids(OfCategory(all, c.key)), c.ids);
    }
    // Known categories in chip order, whatever order the pictures come in; an unknown key after
    // them, labelled as it stands.
    EXPECT_EQ(CategoriesIn(all), (std::vector<std::string>{"animals", "mandalas", "food"}));
    // A copy, so the catalogue's own list stays as it was. The picture with the unknown key is put
    // at the front to show that its key still comes last among the categories.
    CategoryItems mixed = all;
    MainItemSaveData other;
    other.ContentResData.category = "vehicles";
    mixed.insert(mixed.begin(), std::make_shared<MainItemData>(other));
    EXPECT_EQ(CategoriesIn(mixed),
              (std::vector<std::string>{"animals", "mandalas", "food", "vehicles"}));
    EXPECT_EQ(CategoryLabel("mandalas"), "曼陀罗");
    EXPECT_EQ(CategoryLabel("vehicles"), "vehicles");
}

}  // namespace
