/*
 * Checks that the resource loader's LoadByNet hands sprites, textures and pictures from a web
 * address to typed handlers. The fixture connects the picture loader to a fake HTTP client, a test
 * serves bytes under an address and starts its loads, and RunRequests then drives polling and
 * frames until the handlers have stored their results in local variables.
 */
#include <gtest/gtest.h>

#include "engine/core/AppPaths.h"
#include "engine/ui/Sprite.h"
#include "game/coloring/PictureLoader.h"
#include "platform/fakehttp/FakeHttpClient.h"
#include "tests/game/framework/resources/ResourcesLoaderFixture.h"

namespace {

// Pictures come through the picture loader, here from a file-serving HTTP fake.
class ResourcesLoaderNetTest : public ResourcesFixture {
protected:
    ResourcesLoaderNetTest() {
        // Keeps whatever the picture loader stores inside the fixture's own folder.
        engine::AppPaths::Current().dataDirectory = files.root() + "/data";
        PictureLoader::Install(&http, &codec);
    }
    // Polling comes before the frame, so that an answer arriving in a round can be picked up by
    // the same round's frame. Nothing is delivered unless this runs after LoadByNet.
    void RunRequests() {
        for (int i = 0; i < 4; ++i) {
            http.Poll();
            host.RunFrames(1);
        }
    }
    platform::FakeHttpClient http;
};

}  // namespace

TEST_F(ResourcesLoaderNetTest, LoadByNetSpriteIsAsLargeAsTheDownloadedTexture) {
    platform::Image image;
    image.width = 30;
    image.height = 20;
    image.rgba.assign(30 * 20 * 4, 200);
    http.ServeBytes("http://cdn.test/pics/a1_di.png", codec.EncodePng(image));

    std::shared_ptr<engine::ui::Sprite> sprite;
    std::shared_ptr<engine::Texture> texture;
    loader.LoadByNet<engine::ui::Sprite>(
        "http://cdn.test/pics/a1_di.png", AssetType::Sprite,
        AssetHandler<engine::ui::Sprite>::Keyed(
            this, [&](std::shared_ptr<engine::ui::Sprite> s) { sprite = s; }));
    // The same address is asked for a second time as a texture before any frame has run, so both
    // loads are pending together and each must reach its own handler.
    loader.LoadByNet<engine::Texture>(
        "http://cdn.test/pics/a1_di.png", AssetType::Texture,
        AssetHandler<engine::Texture>::Keyed(
            this, [&](std::shared_ptr<engine::Texture> t) { texture = t; }));
    RunRequests();
    ASSERT_NE(sprite, nullptr);
    // The sprite must cover the whole 30 by 20 texture, starting at its corner.
    EXPECT_EQ(sprite->rect().x, 0);
    EXPECT_EQ(sprite->rect().y, 0);
    EXPECT_EQ(sprite->size().x, 30);
    EXPECT_EQ(sprite->size().y, 20);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 30);

    // A handler of the wrong kind is refused; other kinds do nothing.
    bool called = false;
    loader.LoadByNet<engine::Texture>(
        "http://cdn.test/pics/a1_di.png", AssetType::Sprite,
        AssetHandler<engine::Texture>::Keyed(
            this, [&](std::shared_ptr<engine::Texture>) { called = true; }));
    loader.LoadByNet<engine::Texture>(
        "http://cdn.test/pics/a1_di.png", AssetType::AudioClip,
        AssetHandler<engine::Texture>::Keyed(
            this, [&](std::shared_ptr<engine::Texture>) { called = true; }));
    // Gives a wrongly accepted call several frames in which to reach its handler before the flag
    // is read.
    host.RunFrames(4);
    EXPECT_FALSE(called);
}

TEST_F(ResourcesLoaderNetTest, LoadByNetJvgGivesThePicture) {
    const std::string data =
        assettest::ReadAll(std::string(GAME_SOURCE_ROOT) + "/assets/catalogue/pictures/a001.jvg");
    // Stops here if the sample could not be read, so that a missing asset is not taken for a
    // loader failure.
    ASSERT_FALSE(data.empty());
    http.ServeBytes("http://cdn.test/pics/a001.jvg", assettest::Bytes(data));

    std::shared_ptr<SvgHead> picture;
    loader.LoadByNet<SvgHead>(
        "http://cdn.test/pics/a001.jvg", AssetType::Jvg,
        AssetHandler<SvgHead>::Keyed(this, [&](std::shared_ptr<SvgHead> p) { picture = p; }));
    RunRequests();
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->allBlockCount, 0);
    EXPECT_FALSE(picture->heads.empty());
}
