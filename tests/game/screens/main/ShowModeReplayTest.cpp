// Show mode's replay as the player sees it: the snapshot camera's image (the viewer's live
// picture) rendered by a real GLES renderer over a catalogue sample, read back while the replay
// runs and compared with the line art and with the finished picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/game/screens/main/ShowSceneFixture.h"

namespace {

using ShowModeReplay = showtest::ShowSceneTest;
using showtest::kBlocks;

TEST_F(ShowModeReplay, StartsFromTheLineArtAndFillsTheBlocksUpToTheFinishedPicture) {
    const auto [entry, lineArt, finished] = PaintedInReverse();
    ASSERT_TRUE(lineArt && finished);
    ASSERT_TRUE(std::filesystem::exists(Tools::ReplaceFileStart(entry->localSave())));
    ASSERT_GT(Differing(*lineArt, *finished), 0.2);  // the picture is mostly painted area

    ShowMode::Current().ContinueGame(entry.get(), GlobalEnum::PicSence::Main);
    host.Advance(0.2);  // the loads take a few frames; then one block a frame
    ASSERT_TRUE(ShowMode::Current().replaying());
    ASSERT_EQ(PaintRootPort::Current().ShowSnapshot()->width(), finished->width());
    const auto early = Live();
    host.Advance(0.8);
    const auto mid = Live();
    host.Advance(1.5);  // every block shown, the pause before the restart not over
    const auto end = Live();
    ASSERT_TRUE(early && mid && end);

    EXPECT_GT(Differing(*early, *finished), 0.15);
    EXPECT_GT(StillLineArt(*early, *lineArt, *finished), 0.8);
    const double midUnfilled = StillLineArt(*mid, *lineArt, *finished);
    EXPECT_GT(midUnfilled, 0.1);
    EXPECT_LT(midUnfilled, 0.9);
    // The replay draws the reduced picture file, whose outlines are a little simpler.
    EXPECT_LT(Differing(*end, *finished), 0.03);
    EXPECT_LT(StillLineArt(*end, *lineArt, *finished), 0.01);

    // After the pause the line art is back and the replay starts over.
    host.Advance(2.2);
    EXPECT_GT(StillLineArt(*Live(), *lineArt, *finished), 0.8);
}

}  // namespace
