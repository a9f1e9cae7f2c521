/*
 * Drives the picture loader from address to handler against a fake HTTP client and a temporary
 * data folder. LoadJvg and LoadTexture start a loading coroutine on a host component and run a few
 * frames; what is delivered collects in pictures and textures. The tests then look at those lists,
 * the recorded requests, the captured log and the files in the cache folder. Pictures are cached
 * as downloaded, even if they are refused afterwards, while images are kept only once they have
 * decoded.
 */
#include "game/coloring/PictureLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/AppPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/framework/utils/Log.h"
#include "platform/fakehttp/FakeHttpClient.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/coloring/BadPictures.h"

namespace {

// Has no behaviour of its own; it exists because a coroutine needs a component to run on.
class Host : public engine::Component {};

class PictureLoaderTest : public testing::Test {
protected:
    PictureLoaderTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "picture-loader-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the string itself, so pattern holds the real folder
        // name afterwards and every test gets a folder of its own.
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder";
        }
        dataDir = pattern;
        engine::AppPaths::Current().dataDirectory = dataDir;
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
        PictureLoader::Install(&http, &codec);
        host = engine::Node::Create("loader")->AddComponent<Host>();
        loop.RunFrameAt(now);
    }
    ~PictureLoaderTest() override {
        // With an error code remove_all reports a failed cleanup without throwing, which matters
        // in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Frames with the client polled at the start of each, as the frame loop's input phase does.
    void RunFrames(int n = 4) {
        for (int i = 0; i < n; ++i) {
            http.Poll();
            // Time is advanced by hand at 60 frames a second, so the tests do not depend on the
            // real clock.
            now += 1.0 / 60;
            loop.RunFrameAt(now);
        }
    }

    // Returns after four frames, whether or not anything was delivered. A load that fails simply
    // leaves pictures as it was.
    void LoadJvg(const std::string& url) {
        host->StartCoroutine(PictureLoader::LoadAssetsJvg(
            url, PictureLoader::JvgHandler::Keyed(
                     this, [this](std::shared_ptr<SvgHead> p) { pictures.push_back(p); })));
        RunFrames();
    }
    void LoadTexture(const std::string& url) {
        host->StartCoroutine(PictureLoader::LoadAssetsTexture(
            url, PictureLoader::TextureHandler::Keyed(
                     this, [this](std::shared_ptr<engine::Texture> t) { textures.push_back(t); })));
        RunFrames();
    }

    std::filesystem::path CacheFile(const std::string& name) const {
        return std::filesystem::path(dataDir) / "wx" / name;
    }
    // A file that is not there gives an empty list, so comparing with the served bytes also proves
    // that the entry exists.
    std::vector<std::uint8_t> CachedBytes(const std::string& name) const {
        std::ifstream in(CacheFile(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Logged(const std::string& text) const {
        for (const LogLine& line : log.lines()) {
            if (line.text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<std::uint8_t> SmallPng() const {
        platform::Image image;
        image.width = 2;
        image.height = 1;
        // One red pixel and then one blue, both opaque, so that a test can tell the second pixel
        // from the first.
        image.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
        return codec.EncodePng(image);
    }

    // Members are built in the order of declaration: world exists before the loop is taken from
    // the current engine, and http and codec exist before the constructor body passes on their
    // addresses.
    engine::World world;
    engine::FrameLoop& loop = engine::Engine::Current().loop();
    double now = 0;
    std::string dataDir;
    LogCapture log;
    platform::FakeHttpClient http;
    platform::StdImageCodec codec;
    Host* host = nullptr;
    std::vector<std::shared_ptr<SvgHead>> pictures;
    std::vector<std::shared_ptr<engine::Texture>> textures;
};

TEST_F(PictureLoaderTest, DownloadsOnceThenServesEveryAddressOfThatNameFromTheCache) {
    const std::vector<std::uint8_t> file = ValidFile();
    http.ServeBytes("http://cdn.test/a/p1.jvg", file);
    LoadJvg("http://cdn.test/a/p1.jvg");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->allBlockCount, 2);
    EXPECT_EQ(CachedBytes("p1.jvg"), file);  // stored still compressed
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.requests()[0].method, "GET");
    EXPECT_TRUE(http.requests()[0].headers.empty());
    EXPECT_EQ(http.requests()[0].timeoutSeconds, 30.0);
    EXPECT_TRUE(Logged(" LoadAssets_Sprite  网络 Url == http://cdn.test/a/p1.jvg"));

    // Another address ending in the same name shares the entry: no request at all.
    LoadJvg("https://elsewhere.test/b/p1.jvg");
    // The second picture came without a second request. The log line below names the local file
    // instead of the web address.
    EXPECT_EQ(pictures.size(), 2u);
    EXPECT_EQ(http.requests().size(), 1u);
    EXPECT_TRUE(Logged(" LoadAssets_Sprite  本地 Url == file://" + dataDir + "/wx/p1.jvg"));
}

TEST_F(PictureLoaderTest, DownloadFailuresAreLoggedAndNeverComplete) {
    http.FailWithError("http://cdn.test/down.jvg", "connection refused");
    LoadJvg("http://cdn.test/down.jvg");
    http.FailWithStatus("http://cdn.test/gone.jvg", 404);
    LoadJvg("http://cdn.test/gone.jvg");
    // A local address is not fetched over HTTP, and its missing file has to end like a failed
    // download: no picture reaches the handler.
    LoadJvg("file://" + dataDir + "/wx/missing_save.png");  // a local address not there yet
    EXPECT_TRUE(pictures.empty());
    EXPECT_TRUE(Logged("下载错误:connection refused,http://cdn.test/down.jvg"));
    EXPECT_TRUE(Logged("下载错误:HTTP 404,http://cdn.test/gone.jvg"));
    EXPECT_FALSE(std::filesystem::exists(CacheFile("down.jvg")));
    EXPECT_FALSE(std::filesystem::exists(CacheFile("gone.jvg")));
}

TEST_F(PictureLoaderTest, EveryRefusedPictureIsCachedAndNeverCompletes) {
    std::vector<BadFile> bad = BadFiles();
    for (const BadPayload& p : BadPayloads()) {
        // The payloads are broken in their records, so they are compressed into whole files first
        // and fail only after unpacking. The entries of BadFiles are used as they are.
        bad.push_back({p.what, PictureWriter::Compress(p.bytes.bytes), p.message});
    }
    int k = 0;
    for (const BadFile& c : bad) {
        SCOPED_TRACE(c.what);
        // A fresh name for each case keeps it from being answered by the cached file of an earlier
        // one.
        const std::string name = "bad" + std::to_string(k++) + ".jvg";
        http.ServeBytes("http://cdn.test/" + name, c.file);
        LoadJvg("http://cdn.test/" + name);
        EXPECT_TRUE(pictures.empty());
        // The bytes are stored before the picture is read, so even a refused file is found in the
        // cache.
        EXPECT_EQ(CachedBytes(name), c.file);
        // The cached copy fails again, without the network.
        LoadJvg("http://cdn.test/" + name);
        EXPECT_TRUE(pictures.empty());
        EXPECT_EQ(http.RequestCount("http://cdn.test/" + name), 1);
    }
    EXPECT_TRUE(Logged("picture file refused: "));
}

TEST_F(PictureLoaderTest, AQueryStaysInTheCacheNameOfAPictureFile) {
    http.ServeBytes("http://cdn.test/p2.jvg?v=3", ValidFile());
    LoadJvg("http://cdn.test/p2.jvg?v=3");
    EXPECT_EQ(pictures.size(), 1u);
    // The query is part of the entry's name, so p2.jvg?v=3 and p2.jvg?v=4 would be two entries.
    EXPECT_TRUE(std::filesystem::exists(CacheFile("p2.jvg?v=3")));
}

TEST_F(PictureLoaderTest, ImagesAreSavedAfterDecodingExceptWithAQuery) {
    http.ServeBytes("http://cdn.test/p1_di.png", SmallPng());
    LoadTexture("http://cdn.test/p1_di.png");
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0]->width(), 2);
    EXPECT_EQ(textures[0]->GetPixel(1, 0).b, 255);
    EXPECT_EQ(CachedBytes("p1_di.png"), SmallPng());
    EXPECT_TRUE(Logged("LoadRoot-URL Save:file://" + dataDir + "/wx/p1_di.png"));
    // Another host but the same last part, so the cached image answers and the request count below
    // stays at one.
    LoadTexture("http://other.test/p1_di.png");
    EXPECT_EQ(textures.size(), 2u);
    EXPECT_EQ(http.requests().size(), 1u);

    // With "?" the image is never kept, so it is downloaded every time.
    http.ServeBytes("http://cdn.test/q.png?x=1", SmallPng());
    LoadTexture("http://cdn.test/q.png?x=1");
    LoadTexture("http://cdn.test/q.png?x=1");
    // Two textures from before plus two from the address with the query.
    EXPECT_EQ(textures.size(), 4u);
    EXPECT_EQ(http.RequestCount("http://cdn.test/q.png?x=1"), 2);
    EXPECT_TRUE(Logged("路径不合法不保存了:file://" + dataDir + "/wx/q.png?x=1"));
}

TEST_F(PictureLoaderTest, AnUndecodableImageIsNeitherDeliveredNorKept) {
    // Begins like a PNG signature but breaks off into other bytes, so the download succeeds and
    // only the decoding fails.
    http.ServeBytes("http://cdn.test/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    LoadTexture("http://cdn.test/broken.png");
    EXPECT_TRUE(textures.empty());
    EXPECT_FALSE(std::filesystem::exists(CacheFile("broken.png")));
}

TEST_F(PictureLoaderTest, CacheNamesThatCouldLeaveTheFolderAreRefusedBeforeAnyRequest) {
    // The last part of each address is unfit as a file name: empty, a dot name, with a backslash,
    // one character over 255, or with a zero byte inside. The zero byte needs the explicit length,
    // as the string would otherwise end at the "a".
    const std::string cases[] = {"http://cdn.test/",
                                 "http://cdn.test/..",
                                 "http://cdn.test/a/.",
                                 "http://cdn.test\\..",
                                 "http://cdn.test/" + std::string(256, 'n'),
                                 std::string("http://cdn.test/a\0b.jvg", 24)};
    for (const std::string& url : cases) {
        SCOPED_TRACE(url.substr(0, 40));
        // Each address has an answer ready, so that a loader which did send a request would be
        // found out.
        http.ServeBytes(url, ValidFile());
        LoadJvg(url);
        LoadTexture(url);
    }
    EXPECT_TRUE(pictures.empty());
    EXPECT_TRUE(textures.empty());
    EXPECT_TRUE(http.requests().empty());
    // Not even the cache folder has been made, so the refusal comes before any work on the disk.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dataDir) / "wx"));
    // The longest name still accepted has 255 characters, which marks the limit from the other
    // side.
    EXPECT_EQ(PictureLoader::CachePath("http://cdn.test/" + std::string(255, 'n')),
              "file://" + dataDir + "/wx/" + std::string(255, 'n'));
}

TEST_F(PictureLoaderTest, AHangingDownloadKeepsTheCallerWaiting) {
    http.Hang("http://cdn.test/slow.jvg");
    LoadJvg("http://cdn.test/slow.jvg");
    // With the four frames of LoadJvg this makes 104, or about 1.7 seconds of loop time, well
    // below the 30 second timeout. The single request shows that waiting does not start another.
    RunFrames(100);
    EXPECT_TRUE(pictures.empty());
    EXPECT_EQ(http.requests().size(), 1u);
}

}  // namespace
