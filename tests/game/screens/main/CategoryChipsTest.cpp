// The category chips above the catalogue grid: "全部" and the categories of the list, the
// selected one highlighted; a chip narrows the grid to its category in catalogue order, with
// the daily pictures where the catalogue puts them, and composes with hiding finished pictures.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"
#include "game/screens/main/CategoryChips.h"
#include "game/screens/main/MainPanelGridAdapter.h"
#include "game/screens/main/UiMainItem.h"
#include "tests/game/screens/main/GameScreenFixture.h"

namespace {

// Tests here share one state: seven pictures with known ids, 31 finished, and the catalogue on
// show instead of a painting. They address chips by index, and index 0 is the chip that shows all
// pictures.
class CategoryChipsTest : public GameScreenTest {
protected:
    // The order matters: 31 is finished before the panel opens, and Back is pressed because
    // opening the panel starts a picture. A failed assertion here skips the test body, so the
    // tests can use `chips` without checking it again.
    void SetUp() override {
        InitCategorisedCatalogue();
        // The ids in the tests below are written against this exact order, so a change in the
        // catalogue data stops here instead of failing in each case.
        ASSERT_EQ(CatalogueIds(), (std::vector<int>{71, 61, 51, 41, 31, 21, 11}));
        Finish(31);
        panel = OpenMain();
        panel->m_Ctrl->BackBtn->Click();  // the catalogue comes back
        host.RunFrames(3);
        chips = panel->m_Ctrl->ChipRow;
        ASSERT_NE(chips, nullptr);
    }

    // Records blocks 0 to 24 straight on the picture's data, without the scene, so it completes a
    // picture of 25 blocks.
    void Finish(int cId) {
        for (int no = 0; no < 25; ++no) {
            ById(cId)->OnChangeState(no);
        }
    }
    std::vector<int> CatalogueIds() const {
        std::vector<int> ids;
        for (const auto& item : catalogue.AllData()) {
            ids.push_back(item->CId());
        }
        return ids;
    }
    // Reads the adapter's list and not the drawn cells, so pictures scrolled out of view count
    // too.
    std::vector<int> GridIds() const {
        std::vector<int> ids;
        for (const auto& item : panel->m_Ctrl->GridAdapter->Data) {
            ids.push_back(item->CId());
        }
        return ids;
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (int i = 0; i < chips->chipCount(); ++i) {
            labels.push_back(chips->LabelOf(i));
            // A non-fatal check, because a fatal one cannot be used in a function that returns a
            // value. The label pushed just above names the chip that failed.
            EXPECT_TRUE(chips->Chip(i)->activeInHierarchy()) << labels.back();
        }
        return labels;
    }
    // The highlighted chips' labels.
    std::vector<std::string> Highlighted() const {
        // Returning a list lets a comparison with one label catch both a missing highlight and a
        // second one.
        std::vector<std::string> on;
        for (int i = 0; i < chips->chipCount(); ++i) {
            const auto* back = chips->Chip(i)->GetComponent<engine::ui::Graphic>();
            if (back->GetColor() == chips->selectedColor) {
                on.push_back(chips->LabelOf(i));
            }
        }
        return on;
    }
    void Press(int chip) {
        chips->Chip(chip)->GetComponent<engine::ui::Button>()->Click();
        host.RunFrames(2);
    }
    // The middle of a chip, in screen pixels.
    platform::Point ChipPoint(int index) {
        // The layout has to be current before the chip's rectangle is read, or the point could
        // come from an older arrangement.
        engine::ui::UISystem::Current().LayoutAll();
        engine::Node* chip = chips->Chip(index);
        auto* rt = engine::ui::RectTransform::Of(chip);
        const engine::Vector3 c =
            engine::ui::Canvas::RootOf(chip)->NodeToCanvas(chip).MultiplyPoint3x4(
                {rt->rect().x + rt->rect().width / 2, rt->rect().y + rt->rect().height / 2, 0});
        // Canvas coordinates start at the screen's centre, so half of the fixture's 1440 x 2560 is
        // added: canvas (0, 0) becomes pixel (720, 1280).
        return {c.x + 720.0f, c.y + 1280.0f};
    }

    UiMainPanel* panel = nullptr;
    CategoryChips* chips = nullptr;
};

TEST_F(CategoryChipsTest, EachChipShowsItsCategoryInCatalogueOrderAndComposesWithHidingFinished) {
    EXPECT_EQ(Labels(), (std::vector<std::string>{"全部", "动物", "曼陀罗", "美食"}))
        << "the categories of the list only, in the chips' own order";
    EXPECT_EQ(Highlighted(), (std::vector<std::string>{"全部"}));
    EXPECT_EQ(GridIds(), CatalogueIds());

    // The rows run on one panel, each starting from the chip and setting the row before it left.
    // 31 is the finished picture, so hiding turns {61, 31, 11} into {61, 11}.
    const struct {
        int chip;
        bool hideFinished;
        std::vector<int> ids;
    } cases[] = {
        {1, false, {61, 31, 11}},  // the daily picture keeps its place in front
        {1, true, {61, 11}},
        {2, true, {71, 51}},
        {3, false, {21}},
        {2, false, {71, 51}},
        {0, true, {71, 61, 51, 41, 21, 11}},  // 41 has no category: under "全部" alone
        {0, false, {71, 61, 51, 41, 31, 21, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "chip " << c.chip << " hide " << c.hideFinished);
        Press(c.chip);
        EventManager::OnIsOpenHideFinish().BroadCastEvent(c.hideFinished);
        host.RunFrames(2);
        EXPECT_EQ(GridIds(), c.ids);
        EXPECT_EQ(Highlighted(), (std::vector<std::string>{chips->LabelOf(c.chip)}));
        // The grid shows the narrowed list from its top.
        UiMainItem* first =
            MainGridItemViewsHolder::For(panel->m_Ctrl->GridAdapter->grid()->CellFor(0)).MainItem;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->m_Data->CId(), c.ids.front());
    }
}

TEST_F(CategoryChipsTest, AChipWhosePicturesAreAllHiddenGoesAndTheGridShowsEveryPicture) {
    Press(3);  // 美食: 21 alone
    Finish(21);
    // The chip is pressed first, so the hiding empties the category that is selected at that
    // moment. 31 goes as well, which leaves five of the seven pictures.
    EventManager::OnIsOpenHideFinish().BroadCastEvent(true);
    host.RunFrames(2);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"全部", "动物", "曼陀罗"}));
    EXPECT_EQ(Highlighted(), (std::vector<std::string>{"全部"}));
    EXPECT_EQ(GridIds(), (std::vector<int>{71, 61, 51, 41, 11}));
    EXPECT_EQ(panel->category(), "");
}

TEST_F(CategoryChipsTest, AFingerOnAChipSelectsIt) {
    // Opening the panel has already started a picture, so the test compares totals from before and
    // after the tap.
    const std::size_t opened = scene->started.size() + scene->showBuilds.size();
    // Goes through touch input rather than `Click`, so the chip must also be found at its place on
    // the screen.
    host.touches().Tap(ChipPoint(2));
    host.Advance(0.2);
    EXPECT_EQ(panel->category(), "mandalas");
    EXPECT_EQ(GridIds(), (std::vector<int>{71, 51}));
    EXPECT_EQ(scene->started.size() + scene->showBuilds.size(), opened) << "a chip opens nothing";
}

// Built on the plain fixture, whose `MakeCatalogue` gives its pictures no category.
TEST_F(GameScreenTest, AListWithoutCategoriesShowsTheAllChipAlone) {
    MakeCatalogue(4);
    UiMainPanel* panel = OpenMain();
    CategoryChips* chips = panel->m_Ctrl->ChipRow;
    ASSERT_EQ(chips->chipCount(), 1);
    EXPECT_EQ(chips->LabelOf(0), "全部");
    EXPECT_EQ(panel->m_Ctrl->GridAdapter->Data.size(), 4u);
}

}  // namespace
