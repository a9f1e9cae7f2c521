/*
 * Runs the whole start of a game, from StartNewGame to a finished scene, with a fake HTTP client
 * and sample files placed in the picture cache. Progress, show and close events are written to one
 * list of strings, so a test can check their order as well as their presence. Time moves only when
 * a test advances the host, which lets the waits between the steps be checked from both sides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/coloring/PictureLoader.h"
#include "game/framework/events/EventManager.h"
#include "platform/fakehttp/FakeHttpClient.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/coloring/scene/SceneFixture.h"

namespace scenetest {
namespace {

class StartGame : public SceneTest {
protected:
    StartGame() {
        // The client and codec are passed by address. They are members, so they are already
        // constructed when this body runs, and they last as long as the test.
        PictureLoader::Install(&http, &codec);
        EventManager::OnLoadingProgress().AddEventHandler(
            engine::Delegate<void(float)>::Bind<&StartGame::OnProgress>(this));
        EventManager::OnShowSelectColor().AddEventHandler(
            engine::Action::Bind<&StartGame::OnShow>(this));
        EventManager::OnCloseLoadingPanel().AddEventHandler(
            engine::Action::Bind<&StartGame::OnClose>(this));
    }
    // The text is cut, not rounded: 0.5 becomes "0.500000" and then "0.5", and 0.58 would give
    // "0.5" as well.
    void OnProgress(float p) { steps.push_back(std::to_string(p).substr(0, 3)); }
    void OnShow() { steps.push_back("show"); }
    void OnClose() { steps.push_back("close"); }

    // Puts a catalogue sample into the picture cache, so no download is needed.
    std::unique_ptr<MainItemData> CachedSample() {
        const std::filesystem::path cache =
            std::filesystem::path(engine::AppPaths::Current().dataDirectory) / "wx";
        // copy_file does not create folders, so the cache folder has to exist first.
        std::filesystem::create_directories(cache);
        const std::string pictures = std::string(GAME_SOURCE_ROOT) + "/assets/catalogue/pictures/";
        std::filesystem::copy_file(pictures + "m001.jvg", cache / "m001.jvg");
        std::filesystem::copy_file(pictures + "m001_di.png", cache / "m001_di.png");
        MainItemSaveData save;
        save.ContentResData.code = "m001";
        save.ContentResData.blockCount = 72;
        // The last part of each address equals the name of the cached file, which is how the entry
        // and the cache belong together.
        save.ContentResData.jvg = "https://cdn.test/m001.jvg";
        save.ContentResData.di = "https://cdn.test/m001_di.png";
        return std::make_unique<MainItemData>(save);
    }

    platform::FakeHttpClient http;
    platform::StdImageCodec codec;
    std::vector<std::string> steps;
};

TEST_F(StartGame, LoadsBaseImageThenPictureThenBuildsAfterTheWaits) {
    auto entry = CachedSample();
    paint->StartNewGame(entry.get());
    // The checks fall at 0.15, 0.35 and 0.95 seconds. With the request at 0.2 and the scene half a
    // second after loading, each lies clearly between two steps.
    host.Advance(0.15);
    EXPECT_TRUE(steps.empty());  // the base image is asked for after 0.2 s
    host.Advance(0.2);
    EXPECT_EQ(steps, (std::vector<std::string>{"0.5", "1.0"}));
    EXPECT_FALSE(paint->isShowPaint);  // the scene follows half a second later
    // The picture's data is already there before any scene object is built from it.
    EXPECT_EQ(paint->allBlockCount.size(), 10u);
    host.Advance(0.6);
    EXPECT_EQ(steps, (std::vector<std::string>{"0.5", "1.0", "show", "close"}));
    EXPECT_TRUE(paint->isShowPaint);
    EXPECT_TRUE(paint->needMustSavePic);
    ASSERT_TRUE(paint->theTexture);
    // The base image is drawn through the layer material's _Emission texture.
    EXPECT_EQ(paint->layerScenes().front().meshMat->GetTexture("_Emission"), paint->theTexture);
    EXPECT_FALSE(paint->paintGroup.empty());
    host.Advance(0.5);
    EXPECT_TRUE(paint->loadPiece.empty());  // every piece built
}

TEST_F(StartGame, MissingPictureLeavesTheLoadingOpen) {
    auto entry = CachedSample();
    // Just the picture file is removed. The base image is still cached, so the first progress step
    // arrives before the load fails.
    std::filesystem::remove(std::filesystem::path(engine::AppPaths::Current().dataDirectory) /
                            "wx" / "m001.jvg");
    http.FailWithStatus("https://cdn.test/m001.jvg", 404, 100);
    paint->StartNewGame(entry.get());
    for (int i = 0; i < 60; ++i) {
        // The fake client is polled by hand before each frame, so a failed request is reported
        // while the frames run.
        http.Poll();
        host.RunFrames(1);
    }
    // Neither "show" nor "close" may follow, since no scene was built to replace the loading
    // panel.
    EXPECT_EQ(steps, (std::vector<std::string>{"0.5"}));
    EXPECT_FALSE(paint->isShowPaint);
}

}  // namespace
}  // namespace scenetest
