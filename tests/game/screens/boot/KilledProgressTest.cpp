// A process that dies with a picture open keeps what the game's saves wrote: the painted
// blocks of the open picture come back in the next launch, whether the autosave or a loss of
// focus or the quit wrote them.

#include <string>
#include <vector>

#include "game/catalogue/MainItemData.h"
#include "game/catalogue/UiMainDataMgr.h"
#include "tests/game/screens/boot/BootFixture.h"

namespace {

const MainItemData* Catalogued(const std::string& code) {
    for (const UiMainDataMgr::Item& item : UiMainDataMgr::Instance().m_AllData) {
        if (item->Code() == code) {
            return item.get();
        }
    }
    return nullptr;
}

// How the game saves after the last tap, before the process dies.
enum class Save { Autosave, FocusLoss, Quit };

class KilledProgressTest : public BootTest, public ::testing::WithParamInterface<Save> {
protected:
    void RunSave() {
        if (GetParam() == Save::Autosave) {
            Wait(9.0);  // one 8 s autosave passes
            return;
        }
        if (GetParam() == Save::FocusLoss) {
            host->SetFocus(false);
        } else {
            host->Quit();  // the scene stays: the process dies before it is cleared
        }
        host->RunFrames(1);
    }
};

TEST_P(KilledProgressTest, PaintedBlocksOfTheOpenPictureOutliveTheProcess) {
    Launch();
    ASSERT_TRUE(ReachLogin());
    TapWeChatLogin();
    ASSERT_TRUE(PassRealName());
    ASSERT_TRUE(RunUntil([] { return Painting() != nullptr; }, 20.0));
    const std::string code = Painting()->CurItemData->Code();
    for (int i = 0; i < 3; ++i) {
        host->touches().Tap({540, 960}, 0.05);
        Wait(0.25);
    }
    const std::vector<int> painted = Painting()->CurItemData->Record();
    const float progress = Painting()->CurItemData->Prog();
    ASSERT_FALSE(painted.empty());
    RunSave();
    KillLaunch();

    Launch();
    ASSERT_TRUE(AgreeAndStart());
    ASSERT_TRUE(RunUntil([] { return UiMainPanel::Opened() != nullptr; }, 30.0));
    const MainItemData* saved = Catalogued(code);
    ASSERT_NE(saved, nullptr) << code;
    EXPECT_EQ(saved->Record(), painted);
    EXPECT_FLOAT_EQ(saved->Prog(), progress);

    ASSERT_TRUE(PassRealName());
    ASSERT_TRUE(RunUntil([] { return PropsGift() != nullptr || Painting() != nullptr; }, 20.0));
    if (PropsGift()) {
        TapPropsOk();
    }
    ASSERT_TRUE(RunUntil([] { return Painting() != nullptr; }, 20.0));
    PaintRoot* paint = Painting();
    ASSERT_EQ(paint->CurItemData->Code(), code);
    for (int no : painted) {
        const paintData* block = paint->FindBlock(no);
        ASSERT_NE(block, nullptr) << no;
        EXPECT_TRUE(block->beShow) << "block " << no << " is painted again";
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, KilledProgressTest,
                         ::testing::Values(Save::Autosave, Save::FocusLoss, Save::Quit),
                         [](const ::testing::TestParamInfo<Save>& param) {
                             switch (param.param) {
                                 case Save::Autosave:
                                     return std::string("Autosave");
                                 case Save::FocusLoss:
                                     return std::string("FocusLoss");
                                 case Save::Quit:
                                     break;
                             }
                             return std::string("Quit");
                         });

}  // namespace
