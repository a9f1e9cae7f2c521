/*
 * Checks ResourcesLoader against real files in a temporary assets folder, for both direct and
 * addressed loading. Load returns its asset within the call, while LoadAsset only records the
 * request and answers through a handler in a later frame, so those tests run host frames before
 * they look at results. The store's reference count shows who still holds an address: a finished
 * load keeps one reference until it is unloaded, replaced by a new load of the same address, or
 * released by auto-unload.
 */
#include "game/framework/resources/ResourcesLoader.h"

#include <gtest/gtest.h>

#include "game/framework/resources/ResourceMgr.h"
#include "tests/game/framework/resources/ResourcesLoaderFixture.h"

using engine::TextAsset;

namespace {

// Collects what the handlers deliver. Both handlers capture this, so a Received must stay alive
// until the frames that answer its loads have run.
struct Received {
    std::vector<std::string> texts;
    int failures = 0;
    AssetHandler<TextAsset> Handler() {
        // Copies the text and lets the asset pointer go, so this never keeps an asset alive; the
        // reload test relies on that to see the changed file.
        return AssetHandler<TextAsset>::Keyed(
            this, [this](std::shared_ptr<TextAsset> t) { texts.push_back(t->text); });
    }
    engine::Action Failed() {
        return engine::Action::Keyed(this, [this] { ++failures; });
    }
};

class ResourcesLoaderTest : public ResourcesFixture {};

}  // namespace

TEST_F(ResourcesLoaderTest, EveryCallerGetsTheOneLoaderForResource) {
    EXPECT_EQ(ResourceMgr::GetManager(LoadType::Resource), &loader);
    EXPECT_EQ(ResourceMgr::GetNetMgr(LoadType::Resource), &loader);
    EXPECT_EQ(ResourceMgr::GetManager(LoadType::AssetBundle), nullptr);
    // The name is the part after the slash, or the whole path when it has none.
    EXPECT_EQ(ResourcesLoader::GetName("Audio/BGM1"), "BGM1");
    EXPECT_EQ(ResourcesLoader::GetName("BGM1"), "BGM1");
}

TEST_F(ResourcesLoaderTest, LoadGivesBuiltInAssetsOrNothingWithAnErrorLine) {
    files.Write("GameConfigJson/Task.json", R"([{"id": 1}])");
    files.Write("audio/Tap.wav", assettest::Wav(8000, 1, 800));

    auto table = loader.Load<TextAsset>("GameConfigJson/Task", AssetType::TextAsset);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text, R"([{"id": 1}])");
    auto clip = loader.Load<engine::AudioClip>("Audio/Tap", AssetType::AudioClip);
    ASSERT_NE(clip, nullptr);
    // 800 samples at 8000 per second make 0.1 s.
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);

    EXPECT_EQ(loader.Load<engine::AudioClip>("Audio/Nope", AssetType::AudioClip), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Audio/Nope load fail!"));
}

TEST_F(ResourcesLoaderTest, AddressedLoadArrivesInALaterFrameAndStaysRecorded) {
    files.Write("ui/LoginPanel.json", "view");
    Received got;
    loader.LoadAsset<TextAsset>("LoginPanel", got.Handler(), false);
    EXPECT_TRUE(got.texts.empty());  // never within the call
    // The record exists as soon as the call returns, before the load is done.
    ASSERT_NE(loader.Find("LoginPanel"), nullptr);
    host.RunFrames(2);
    EXPECT_EQ(got.texts, std::vector<std::string>{"view"});
    EXPECT_TRUE(loader.Find("LoginPanel")->done);
    EXPECT_EQ(store.RefCount("LoginPanel"), 1);

    loader.UnLoadAsset("LoginPanel");
    EXPECT_EQ(loader.Find("LoginPanel"), nullptr);
    EXPECT_EQ(store.RefCount("LoginPanel"), 0);
    loader.UnLoadAsset("LoginPanel");  // nothing recorded: nothing happens
}

TEST_F(ResourcesLoaderTest, LoadingAnAddressAgainReleasesTheFirstLoadBeforeTheSecondStarts) {
    files.Write("ui/LoginPanel.json", "old");
    Received got;
    loader.LoadAsset<TextAsset>("LoginPanel", got.Handler(), false);
    host.RunFrames(2);
    ASSERT_EQ(store.RefCount("LoginPanel"), 1);

    // The file changes between the loads, so the delivered text tells whether the second load read
    // it afresh or reused the first copy.
    files.Write("ui/LoginPanel.json", "new");
    loader.LoadAsset<TextAsset>("LoginPanel", got.Handler(), false);
    EXPECT_EQ(store.RefCount("LoginPanel"), 0);  // released at once
    host.RunFrames(2);
    // Read again, since nothing held the old copy; one reference, from the new load.
    EXPECT_EQ(got.texts, (std::vector<std::string>{"old", "new"}));
    EXPECT_EQ(store.RefCount("LoginPanel"), 1);
}

TEST_F(ResourcesLoaderTest, TwoLoadsOfOneAddressInOneFrameBothAnswer) {
    files.Write("ui/Shared.json", "x");
    // Keeps the pointers themselves, so the test can tell one shared asset from two equal copies.
    std::vector<std::shared_ptr<TextAsset>> got;
    auto keep = AssetHandler<TextAsset>::Keyed(
        this, [&](std::shared_ptr<TextAsset> t) { got.push_back(t); });
    loader.LoadAsset<TextAsset>("Shared", keep, false);
    loader.LoadAsset<TextAsset>("Shared", keep, false);
    host.RunFrames(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], got[1]);  // read once, shared
    // Only the recorded (second) load keeps its reference.
    EXPECT_EQ(store.RefCount("Shared"), 1);
}

TEST_F(ResourcesLoaderTest, AutoUnloadReleasesRightAfterDelivery) {
    files.Write("ui/Toast.json", "t");
    // Starts at -1 so that a handler that never ran cannot be mistaken for a count of 0.
    int refsSeen = -1;
    auto seeRefs = AssetHandler<TextAsset>::Keyed(
        this, [&](std::shared_ptr<TextAsset>) { refsSeen = store.RefCount("Toast"); });
    loader.LoadAsset<TextAsset>("Toast", seeRefs, true);
    host.RunFrames(2);
    EXPECT_EQ(refsSeen, 1);  // held while the handler runs
    EXPECT_EQ(store.RefCount("Toast"), 0);
    EXPECT_EQ(loader.Find("Toast"), nullptr);
}

TEST_F(ResourcesLoaderTest, FailedLoadCallsOnFailedOnly) {
    Received got;
    loader.LoadAsset<TextAsset>("NoSuchPanel", got.Handler(), false, got.Failed());
    host.RunFrames(2);
    EXPECT_TRUE(got.texts.empty());
    EXPECT_EQ(got.failures, 1);
    // A failed load stays recorded, marked as failed, so Find still returns an entry here.
    EXPECT_TRUE(loader.Find("NoSuchPanel")->failed);
    EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
    // Without an onFailed handler a failure is only logged.
    loader.LoadAsset<TextAsset>("NoSuchPanel", got.Handler(), false);
    host.RunFrames(2);
    // Still 1: the second load does not fall back on the onFailed handler given to the first.
    EXPECT_EQ(got.failures, 1);
}
