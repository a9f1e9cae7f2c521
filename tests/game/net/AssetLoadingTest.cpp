// Pictures and images reached through the server layer: the transport's loads and the server
// API's starters, served by a fake network into the picture cache folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "game/coloring/PictureLoader.h"
#include "game/coloring/PictureWriter.h"
#include "game/coloring/SvgHead.h"
#include "platform/fakehttp/FakeHttpClient.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/net/NetFixture.h"

namespace {

// The last part of each URL becomes the file name in the cache, which is what Cached looks up.
const std::string kPictureUrl = "http://cdn.test/pictures/sea.jvg";
const std::string kImageUrl = "http://cdn.test/pictures/sea.png";

// Serves one picture and one image from a fake network and collects what the callbacks deliver.
// Failures show up only as log lines, because a failed load adds nothing to the lists.
class AssetLoadingTest : public NetTest {
protected:
    AssetLoadingTest() {
        // Replaces the loader's network and codec before a test starts a load. Both are members,
        // so they are already constructed when this body takes their addresses.
        PictureLoader::Install(&pictures, &codec);
        SvgHead picture;
        // The unusual size is the mark by which the tests recognise this picture after it has been
        // written, served and parsed.
        picture.svgSize = {64.0f, 32.0f};
        pictures.ServeBytes(kPictureUrl, PictureWriter::WriteFile(picture));
        platform::Image image;
        image.width = 2;
        image.height = 1;
        // One red and one blue pixel: 2 x 1 pixels at four bytes each must give exactly 8 bytes.
        image.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
        pictures.ServeBytes(kImageUrl, codec.EncodePng(image));
    }

    // The loads are coroutines, so they need both the network polled and engine frames run to get
    // ahead. Six rounds are enough for the loads in these tests.
    void RunFrames(int count = 6) {
        for (int i = 0; i < count; ++i) {
            pictures.Poll();
            host.RunFrames(1);
        }
    }

    JvgBack TakePicture() {
        // The pointer is stored unchecked, so the list size counts callbacks; a call with null
        // would be counted too.
        return JvgBack::Keyed(this, [this](std::shared_ptr<SvgHead> p) { got.push_back(p); });
    }
    TextureBack TakeTexture() {
        return TextureBack::Keyed(
            this, [this](std::shared_ptr<engine::Texture> t) { gotTextures.push_back(t); });
    }

    bool Logged(const std::string& text) const {
        for (const LogLine& line : log.lines()) {
            // Searches for a part of the line, so a prefix or colour tag around the message does
            // not matter.
            if (line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    bool Cached(const std::string& name) const {
        return std::filesystem::exists(m_dir / "wx" / name);
    }

    platform::FakeHttpClient pictures;
    platform::StdImageCodec codec;
    std::vector<std::shared_ptr<SvgHead>> got;
    std::vector<std::shared_ptr<engine::Texture>> gotTextures;
};

TEST_F(AssetLoadingTest, TransportLoadsPicturesAndImagesThroughTheCache) {
    web().StartCoroutine(web().LoadAssetsJvg(kPictureUrl, TakePicture()));
    web().StartCoroutine(web().LoadAssetsTexture(kImageUrl, TakeTexture()));
    RunFrames();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0]->svgSize.x, 64.0f);
    ASSERT_EQ(gotTextures.size(), 1u);
    EXPECT_EQ(gotTextures[0]->width(), 2);
    EXPECT_TRUE(Cached("sea.jvg"));
    EXPECT_TRUE(Cached("sea.png"));

    // Loaded again: from the cache, nothing more over the network.
    web().StartCoroutine(web().LoadAssetsJvg(kPictureUrl, TakePicture()));
    web().StartCoroutine(web().LoadAssetsTexture(kImageUrl, TakeTexture()));
    RunFrames();
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(gotTextures.size(), 2u);
    // Still the two requests of the first round, although each callback has now run twice.
    EXPECT_EQ(pictures.requests().size(), 2u);
}

TEST_F(AssetLoadingTest, ServerApiStartsTheLoadsOnItselfAndFailuresNeverCallBack) {
    NetworkManager::Instance().OnLoadAssetsJvg(kPictureUrl, TakePicture());
    NetworkManager::Instance().OnLoadAssetsTexture(kImageUrl, TakeTexture());
    RunFrames();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0]->svgSize.y, 32.0f);
    ASSERT_EQ(gotTextures.size(), 1u);
    EXPECT_EQ(gotTextures[0]->height(), 1);

    // One load fails with an HTTP status and the other without any response. Both take the same
    // route: a log line with the reason and the URL, and no callback, so a caller that waits for
    // one gets no signal.
    pictures.FailWithStatus("http://cdn.test/pictures/gone.jvg", 404);
    pictures.FailWithError("http://cdn.test/pictures/gone.png", "connection refused");
    NetworkManager::Instance().OnLoadAssetsJvg("http://cdn.test/pictures/gone.jvg", TakePicture());
    NetworkManager::Instance().OnLoadAssetsTexture("http://cdn.test/pictures/gone.png",
                                                   TakeTexture());
    RunFrames();
    // Still one entry each, left from the successful loads above.
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(gotTextures.size(), 1u);
    EXPECT_TRUE(Logged("下载错误:HTTP 404,http://cdn.test/pictures/gone.jvg"));
    EXPECT_TRUE(Logged("下载错误:connection refused,http://cdn.test/pictures/gone.png"));
}

}  // namespace
