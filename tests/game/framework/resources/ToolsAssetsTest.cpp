/*
 * Checks the helpers that turn a path into a sprite or an audio clip and pass it to a handler in a
 * later frame. A sprite path names an atlas and a picture in it, as in "Item/ssr"; the atlas is
 * loaded only to find the picture and released afterwards, while the sprite stays usable. A
 * failure leaves the handler uncalled and shows up only as a red log line.
 */
#include "game/framework/resources/ToolsAssets.h"

#include <gtest/gtest.h>

#include "engine/ui/Sprite.h"
#include "tests/game/framework/resources/ResourcesLoaderFixture.h"

namespace {

class ToolsAssetsTest : public ResourcesFixture {
protected:
    ToolsAssets::SpriteHandler KeepSprite() {
        return ToolsAssets::SpriteHandler::Keyed(
            this, [this](std::shared_ptr<engine::ui::Sprite> s) { sprites.push_back(s); });
    }
    std::vector<std::shared_ptr<engine::ui::Sprite>> sprites;
};

}  // namespace

TEST_F(ToolsAssetsTest, SetSpriteFindsThePictureInItsAtlasAndReleasesTheAtlas) {
    ToolsAssets::SetSprite("Item/frame_sr", KeepSprite());
    ToolsAssets::SetSprite("Item/ssr", KeepSprite());  // same atlas, same frame
    EXPECT_TRUE(sprites.empty());
    host.RunFrames(2);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->name(), "frame_sr");
    EXPECT_EQ(sprites[0]->size().x, 200);
    EXPECT_GT(sprites[0]->border().left, 0);  // frames are drawn sliced
    EXPECT_EQ(sprites[1]->name(), "ssr");
    EXPECT_EQ(sprites[0]->texture(), sprites[1]->texture());  // one page
    // The sprites are still held here, so they do not depend on the loader's reference to the
    // atlas.
    EXPECT_EQ(store.RefCount("Item"), 0);
    EXPECT_EQ(loader.Find("Item"), nullptr);
}

TEST_F(ToolsAssetsTest, SetSpriteFailuresAreRedLinesWithoutACallback) {
    // Three ways to fail: a picture missing from a real atlas, an atlas that does not exist, and a
    // path that names no atlas.
    for (const char* path : {"Item/no_such_sprite", "NoAtlas/coin", "coin"}) {
        ToolsAssets::SetSprite(path, KeepSprite());
    }
    host.RunFrames(2);
    EXPECT_TRUE(sprites.empty());
    for (const char* path : {"Item/no_such_sprite", "NoAtlas/coin", "coin"}) {
        EXPECT_TRUE(Logged(LogLevel::Info,
                           std::string("<color=#ff0000ff>") + path + "图片加载失败</color>"))
            << path;
    }
}

TEST_F(ToolsAssetsTest, SetAudioClipPassesTheClipOrLogsInRed) {
    files.Write("audio/Tap.wav", assettest::Wav(8000, 1, 4000));
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    auto keep = ToolsAssets::AudioClipHandler::Keyed(
        this, [&](std::shared_ptr<engine::AudioClip> c) { clips.push_back(c); });
    ToolsAssets::SetAudioClip("Audio/Tap", keep);
    ToolsAssets::SetAudioClip("Audio/Missing", keep);
    host.RunFrames(2);
    // Two requests but one delivery: the missing clip is not passed on as null. The one that
    // arrives has 4000 samples at 8000 per second, so 0.5 s.
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_FLOAT_EQ(clips[0]->length(), 0.5f);
    EXPECT_TRUE(Logged(LogLevel::Info, "<color=#ff0000ff>音频加载失败：Audio/Missing</color>"));
}
