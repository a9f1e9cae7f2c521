/*
 * Checks how the asset store turns names into files and shared objects. Load takes a resource path
 * and keeps its result, while Acquire takes an address and counts holds until Release drops the
 * last one. The fixture points the asset roots at a temporary folder and sets an image codec, so
 * its tests write their files first and then ask the store for them. The atlas tests work without
 * that folder and build their own World.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRoots.h"
#include "engine/assets/AssetStore.h"
#include "platform/image/ImageCodecs.h"
#include "tests/engine/assets/AssetTestFiles.h"

using namespace engine;
using namespace assettest;

namespace {

class AssetStoreTest : public ::testing::Test {
protected:
    AssetStoreTest() {
        AssetRoots::Current().SetAssetsDirectory(files.root());
        AssetStore::Current().SetImageCodec(&codec);
    }
    // Members are built from the top down, so the world exists before the store reference is taken
    // from Current(), and it is destroyed last.
    World world;
    TempAssets files;
    platform::StdImageCodec codec;
    AssetStore& store = AssetStore::Current();
};

}  // namespace

TEST_F(AssetStoreTest, ResourcePathsResolveThroughTheirFolders) {
    // 4000 frames at 8000 per second give the 0.5 seconds expected below. The folder on disk is
    // "audio" while the resource path says "Audio", so the file() check also covers that mapping.
    const std::string clip = files.Write("audio/Tap.wav", Wav(8000, 1, 4000));
    const std::string table = files.Write("GameConfigJson/Task.json", R"([{"id":1}])");
    const std::string plain = files.Write("misc/notes.txt", "hello");

    auto tap = store.Load<AudioClip>("Audio/Tap");
    EXPECT_EQ(tap->file(), clip);
    EXPECT_FLOAT_EQ(tap->length(), 0.5f);
    EXPECT_EQ(store.Load<TextAsset>("GameConfigJson/Task")->text, R"([{"id":1}])");
    // The extension may be left out or given; both forms must reach notes.txt.
    EXPECT_EQ(store.Load<TextAsset>("misc/notes")->text, "hello");
    EXPECT_EQ(store.Load<TextAsset>("misc/notes.txt")->text, "hello");
    // Kept for the run: the same object again.
    EXPECT_EQ(store.Load<AudioClip>("Audio/Tap"), tap);
}

TEST_F(AssetStoreTest, MissingOrEscapingPathsAreErrors) {
    files.Write("audio/Tap.wav", Wav(8000, 1, 10));
    files.Write("GameConfigJson/Task.json", "{}");
    // Both files exist on purpose: several of these paths would name one of them if dots,
    // backslashes or doubled slashes were tidied up. The error therefore has to come from the form
    // of the path, not from an absent file.
    for (const char* path : {"Audio/Nope", "", "/etc/passwd", "../assets/audio/Tap",
                             "Audio/../GameConfigJson/Task", "Audio\\Tap", "Audio//Tap"}) {
        EXPECT_THROW(store.Load<TextAsset>(path), AssetError) << path;
        EXPECT_THROW(store.Load<AudioClip>(path), AssetError) << path;
    }
    // A file that is there but is no sound.
    files.Write("audio/Broken.ogg", "OggS but nothing else");
    // The extension and the leading "OggS" look right, so the refusal must come from reading
    // further into the data.
    EXPECT_THROW(store.Load<AudioClip>("Audio/Broken"), AssetError);
}

TEST_F(AssetStoreTest, AddressedAssetsAreSharedUntilTheLastRelease) {
    const std::string file = files.Write("ui/LoginPanel.json", "first");
    // A bare address finds the file in the ui folder without naming the folder or the extension.
    auto a = store.Acquire<TextAsset>("LoginPanel");
    auto b = store.Acquire<TextAsset>("LoginPanel");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->text, "first");
    EXPECT_EQ(store.RefCount("LoginPanel"), 2);

    files.Write("ui/LoginPanel.json", "second");
    // The count goes from 2 to 1 here, back to 2 with the next Acquire, then to 1 and 0. A further
    // Release finds nothing held and returns false.
    EXPECT_TRUE(store.Release("LoginPanel"));
    EXPECT_EQ(store.Acquire<TextAsset>("LoginPanel")->text, "first");  // still held: not re-read
    EXPECT_TRUE(store.Release("LoginPanel"));
    EXPECT_TRUE(store.Release("LoginPanel"));
    EXPECT_EQ(store.RefCount("LoginPanel"), 0);
    EXPECT_FALSE(store.Release("LoginPanel"));

    // Forgotten after the last release: the next acquire reads the file again.
    EXPECT_EQ(store.Acquire<TextAsset>("LoginPanel")->text, "second");
}

TEST_F(AssetStoreTest, AddressErrors) {
    files.Write("ui/Panel.json", "{}");
    EXPECT_THROW(store.Acquire<TextAsset>("Missing"), AssetError);
    EXPECT_THROW(store.Acquire<TextAsset>("../ui/Panel"), AssetError);
    // A failed Acquire must leave no hold behind, or the address would count as in use without an
    // asset.
    EXPECT_EQ(store.RefCount("Missing"), 0);
    // One address is one asset: asking for it as another kind is refused, the hold stays.
    store.Acquire<TextAsset>("Panel");
    EXPECT_THROW(store.Acquire<SpriteAtlas>("Panel"), AssetError);
    EXPECT_EQ(store.RefCount("Panel"), 1);
}

TEST_F(AssetStoreTest, RegisteredAddressesPointAnywhere) {
    const std::string file = files.Write("elsewhere/special.json", "here");
    // The registered target is a full path outside the ui folder, which the plain address lookup
    // would not reach.
    store.RegisterAddress("Special", file);
    EXPECT_EQ(store.Acquire<TextAsset>("Special")->text, "here");
}

TEST(AssetStoreAtlas, BuiltAtlasesHaveTheItemFramesAndBadges) {
    World world;
    platform::StdImageCodec codec;
    AssetStore::Current().SetImageCodec(&codec);
    auto atlas = AssetStore::Current().Acquire<SpriteAtlas>("Item");
    ASSERT_NE(atlas, nullptr);
    for (const char* name : {"frame_normal", "frame_sr", "frame_ssr", "sr", "ssr"}) {
        const SpriteFrame* f = atlas->Find(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_GT(f->width, 0) << name;
        // Every picture lies inside the page and is not blank.
        EXPECT_LE(f->x + f->width, atlas->texture()->width()) << name;
        EXPECT_LE(f->y + f->height, atlas->texture()->height()) << name;
        const int cx = static_cast<int>(f->x + f->width / 2);
        // Frames count y from the bottom, while the scan below walks rows from the top. With a
        // page height of 32, y 22 and height 8, the first row is 32 - 30 = 2.
        const int top = atlas->texture()->height() - static_cast<int>(f->y + f->height);
        int opaque = 0;
        for (int dy = 0; dy < static_cast<int>(f->height); ++dy) {
            // Only the middle column is sampled; the comparison adds 1 for a pixel with alpha
            // above 128 and 0 otherwise, so one such pixel is enough.
            opaque += atlas->texture()->GetPixel(cx, top + dy).a > 128;
        }
        EXPECT_GT(opaque, 0) << name;
    }
    // Frames stretch by their corners.
    EXPECT_GT(atlas->Find("frame_sr")->borderLeft, 0);
    EXPECT_NE(AssetStore::Current().Acquire<SpriteAtlas>("Common")->Find("red_envelope"), nullptr);
}

TEST(AssetStoreAtlas, ImagesNeedADecoder) {
    World world;
    // No codec is set in this test, so it also relies on a codec from an earlier test not carrying
    // over into a new World.
    EXPECT_THROW(AssetStore::Current().Acquire<SpriteAtlas>("Item"), AssetError);
}
