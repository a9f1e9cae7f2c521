/*
 * Runs real picture and image loads through PictureLoader and checks the derived files that
 * DerivedPictureCache writes beside the cached sources. A sound one must serve the next open; a
 * damaged or stale one must be ignored and made again; one whose source is gone must not be used.
 * The fixture points the shared paths, log, loader and cache at a temporary folder and a fake HTTP
 * client, and steps the frame loop by hand. OpenJvg and OpenTexture start a load, run frames and
 * wait for the cache, so files can be inspected as soon as they return.
 */
#include "game/coloring/DerivedPictureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/AppPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/coloring/PictureLoader.h"
#include "game/coloring/PictureReader.h"
#include "game/framework/utils/Log.h"
#include "game/persistence/StoreBackend.h"
#include "platform/fakehttp/FakeHttpClient.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/coloring/SamePicture.h"

namespace {

namespace fs = std::filesystem;

// Adds nothing to its base; a load is a coroutine and needs a component to start it on.
class Host : public engine::Component {};

// Reads raw bytes with no skipping of white space. A file that cannot be opened gives an empty
// vector and no error.
std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// These are the source tree's own pictures. The tests copy or read them and spoil just the copies
// in the temporary folder.
fs::path Catalogue(const std::string& name) {
    return fs::path(GAME_SOURCE_ROOT) / "assets/catalogue/pictures" / name;
}

class DerivedPictureCacheTest : public testing::Test {
protected:
    DerivedPictureCacheTest() {
        std::string pattern = (fs::temp_directory_path() / "derived-cache-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so afterwards pattern holds the real folder
        // name.
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder";
        }
        dataDir = pattern;
        fs::create_directories(dataDir / "wx");
        engine::AppPaths::Current().dataDirectory = dataDir.string();
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
        PictureLoader::Install(&http, &codec);
        // With no lower limit an image of any size gets a derived file, so small catalogue images
        // can be used. The thumbnail test raises the limit for itself.
        cache().minImagePixels = 0;
        host = engine::Node::Create("loader")->AddComponent<Host>();
        loop.RunFrameAt(now);
    }
    ~DerivedPictureCacheTest() override {
        // Work still running could write into the folder while it is being deleted, so the cache
        // must be idle first.
        cache().WaitIdle();
        // With an error code remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    static DerivedPictureCache& cache() { return DerivedPictureCache::Current(); }

    // Answers are polled before each frame, so a load waiting for one can go on within that frame.
    // The time carries over between calls and moves on by a sixtieth of a second per frame.
    void RunFrames(int n = 4) {
        for (int i = 0; i < n; ++i) {
            http.Poll();
            now += 1.0 / 60;
            loop.RunFrameAt(now);
        }
    }

    // The picture or image of one load, null when it did not complete; the derived file it
    // asked for is written before this returns.
    std::shared_ptr<SvgHead> OpenJvg(const std::string& name) {
        // The callback stores its result here by reference, so the frames have to run before the
        // function returns.
        std::shared_ptr<SvgHead> got;
        host->StartCoroutine(PictureLoader::LoadAssetsJvg(
            "http://cdn.test/" + name,
            PictureLoader::JvgHandler::Keyed(this, [&](std::shared_ptr<SvgHead> p) { got = p; })));
        RunFrames();
        cache().WaitIdle();
        return got;
    }
    std::shared_ptr<engine::Texture> OpenTexture(const std::string& name) {
        std::shared_ptr<engine::Texture> got;
        host->StartCoroutine(PictureLoader::LoadAssetsTexture(
            "http://cdn.test/" + name,
            PictureLoader::TextureHandler::Keyed(
                this, [&](std::shared_ptr<engine::Texture> t) { got = t; })));
        RunFrames();
        cache().WaitIdle();
        return got;
    }

    fs::path Cached(const std::string& name) const { return dataDir / "wx" / name; }
    // The suffix follows the full name, extension included, so a picture and an image that share a
    // stem get separate derived files.
    fs::path Derived(const std::string& name) const {
        return Cached(name + DerivedPicture::kSuffix);
    }
    // Taken from the cached file as it is now and dereferenced without a check, so call it just
    // for a name that is in the cache.
    DerivedPicture::SourceKey KeyOf(const std::string& name) const {
        return *DerivedPictureCache::KeyOf(StoreBackend::Files(), Cached(name).string());
    }
    // Whether the derived file of name is sound and made from the source now cached.
    bool DerivedPictureMatchesSource(const std::string& name) const {
        // A damaged file or a key that no longer fits is refused with DerivedFormatError and
        // counts as no match. Then the content is compared with a fresh read of the source, so a
        // file that is sound but holds another picture fails too.
        try {
            const auto derived = DerivedPicture::DecodePicture(ReadAll(Derived(name)), KeyOf(name));
            return SamePicture(*derived, *PictureReader::ReadFile(ReadAll(Cached(name))));
        } catch (const DerivedFormatError&) {
            return false;
        }
    }
    bool Logged(const std::string& text) const {
        for (const LogLine& line : log.lines()) {
            if (line.text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    // The source's bytes replaced by junk of the same length and time, so that only its
    // derived file can still give the picture.
    void SpoilKeepingTheKey(const std::string& name) {
        // Writing changes the modification time, so it is read first and put back last. The size
        // stays the same because the junk is made as long as the file was.
        const fs::file_time_type time = fs::last_write_time(Cached(name));
        std::vector<std::uint8_t> junk(fs::file_size(Cached(name)), 0x5A);
        WriteAll(Cached(name), junk);
        fs::last_write_time(Cached(name), time);
    }

    engine::World world;
    engine::FrameLoop& loop = engine::Engine::Current().loop();
    double now = 0;
    fs::path dataDir;
    LogCapture log;
    platform::FakeHttpClient http;
    platform::StdImageCodec codec;
    Host* host = nullptr;
};

TEST_F(DerivedPictureCacheTest, AReopenIsServedFromTheDerivedFilesAndMatchesTheSources) {
    fs::copy_file(Catalogue("p007.jvg"), Cached("p007.jvg"));
    fs::copy_file(Catalogue("p007_di.png"), Cached("p007_di.png"));
    const auto firstPicture = OpenJvg("p007.jvg");
    const auto firstImage = OpenTexture("p007_di.png");
    ASSERT_TRUE(firstPicture && firstImage);
    ASSERT_TRUE(fs::exists(Derived("p007.jvg")));
    ASSERT_TRUE(fs::exists(Derived("p007_di.png")));

    // From here on the sources are junk, so a picture equal to the first one can have come just
    // from the derived file.
    SpoilKeepingTheKey("p007.jvg");
    SpoilKeepingTheKey("p007_di.png");
    const auto picture = OpenJvg("p007.jvg");
    const auto image = OpenTexture("p007_di.png");
    ASSERT_TRUE(picture && image);
    EXPECT_TRUE(SamePicture(*firstPicture, *picture));
    EXPECT_EQ(image->width(), firstImage->width());
    EXPECT_EQ(image->height(), firstImage->height());
    EXPECT_TRUE(image->pixels() == firstImage->pixels());
    // The sources were copied into the cache beforehand, so neither the first opens nor the
    // reopens may ask the network.
    EXPECT_TRUE(http.requests().empty());
}

// One way to spoil a derived file. apply receives both paths, because some rows change the source
// and leave the derived file itself intact.
struct Damage {
    const char* what;
    std::function<void(const fs::path& source, const fs::path& derived)> apply;
    const char* logged;  // the refusal logged, or null when the file is only stale
};

std::vector<Damage> Damages() {
    // Turns a change of bytes into a step that reads the derived file, applies the change and
    // writes it back. The change is captured by value because the returned function is called
    // after edit has ended.
    auto edit = [](std::function<void(std::vector<std::uint8_t>&)> change) {
        return [change](const fs::path&, const fs::path& derived) {
            std::vector<std::uint8_t> bytes = ReadAll(derived);
            change(bytes);
            WriteAll(derived, bytes);
        };
    };
    // The byte edits aim at different checks. Two thirds of the file still has a whole header, so
    // the declared length gives it away; 20 bytes do not even hold the header. A single flipped
    // bit near the end leaves the length right and is caught by the checksum, and raising byte 4
    // by one changes the format version.
    return {
        {"truncated", edit([](auto& b) { b.resize(b.size() * 2 / 3); }), "the header declares"},
        {"cut to a part of its header", edit([](auto& b) { b.resize(20); }),
         "shorter than its header"},
        {"flipped byte", edit([](auto& b) { b[b.size() - 40] ^= 0x01; }), "checksum"},
        {"wrong version", edit([](auto& b) { b[4] = static_cast<std::uint8_t>(b[4] + 1); }),
         "format version"},
        {"source touched since",
         [](const fs::path& source, const fs::path&) {
             // The content and size stay the same, so the modification time alone has to make the
             // derived file stale.
             fs::last_write_time(source, fs::last_write_time(source) + std::chrono::seconds(1));
         },
         "stale"},
        {"source replaced by another of the same time",
         [](const fs::path& source, const fs::path&) {
             // The time is put back after the copy, so a key made of the time alone would still
             // match and the old picture would be shown.
             const fs::file_time_type time = fs::last_write_time(source);
             fs::copy_file(Catalogue("a002.jvg"), source, fs::copy_options::overwrite_existing);
             fs::last_write_time(source, time);
         },
         "stale"},
    };
}

TEST_F(DerivedPictureCacheTest, ADamagedOrStaleDerivedPictureIsIgnoredAndMadeAgain) {
    int k = 0;
    for (const Damage& c : Damages()) {
        SCOPED_TRACE(c.what);
        // A new name per case, so each one starts without a derived file left by the case before.
        const std::string name = "d" + std::to_string(k++) + ".jvg";
        fs::copy_file(Catalogue("a001.jvg"), Cached(name));
        ASSERT_TRUE(OpenJvg(name));
        ASSERT_TRUE(DerivedPictureMatchesSource(name));

        c.apply(Cached(name), Derived(name));
        // Confirms that the damage took hold; otherwise the check after the reopen would prove
        // nothing.
        ASSERT_FALSE(DerivedPictureMatchesSource(name));
        const auto picture = OpenJvg(name);
        ASSERT_TRUE(picture);
        // Compared with the source as it is now and not with the first picture opened, because one
        // row puts a different picture there.
        EXPECT_TRUE(SamePicture(*picture, *PictureReader::ReadFile(ReadAll(Cached(name)))));
        EXPECT_TRUE(Logged(std::string("derived file ignored: ")));
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(DerivedPictureMatchesSource(name));  // made again
    }
}

TEST_F(DerivedPictureCacheTest, ADamagedOrStaleDerivedImageIsIgnoredAndMadeAgain) {
    const std::vector<std::uint8_t> png = ReadAll(Catalogue("p001_line.png"));
    // Decoded straight from the file, past the loader and the cache, as an independent measure for
    // both later comparisons.
    const platform::Image expected = codec.Decode(png);
    int k = 0;
    for (const Damage& c : Damages()) {
        // That row copies a .jvg file over the source, which an image load could not decode.
        if (std::string(c.what).find("replaced") != std::string::npos) {
            continue;  // the pictures' case
        }
        SCOPED_TRACE(c.what);
        const std::string name = "i" + std::to_string(k++) + ".png";
        WriteAll(Cached(name), png);
        ASSERT_TRUE(OpenTexture(name));
        c.apply(Cached(name), Derived(name));
        const auto texture = OpenTexture(name);
        ASSERT_TRUE(texture);
        EXPECT_TRUE(texture->pixels() == expected.rgba);
        EXPECT_TRUE(Logged(c.logged));
        // DecodeImage refuses a file that is damaged or does not fit the key, so getting pixels at
        // all already shows that it was made again.
        const platform::Image derived =
            DerivedPicture::DecodeImage(ReadAll(Derived(name)), KeyOf(name));
        EXPECT_TRUE(derived.rgba == expected.rgba);
    }
}

TEST_F(DerivedPictureCacheTest, ASourceGoneFromTheCacheLeavesNoDerivedFileToTrust) {
    const std::vector<std::uint8_t> first = ReadAll(Catalogue("a001.jvg"));
    const std::vector<std::uint8_t> second = ReadAll(Catalogue("a002.jvg"));
    // The first open finds nothing in the cache, so it downloads the picture, keeps it and then
    // derives from it.
    http.ServeBytes("http://cdn.test/p1.jvg", first);
    ASSERT_TRUE(OpenJvg("p1.jvg"));
    ASSERT_TRUE(DerivedPictureMatchesSource("p1.jvg"));

    // Gone with the network down: the derived file does not stand in, and goes too.
    fs::remove(Cached("p1.jvg"));
    // The cached source has just been removed. With the download failing too, the derived file is
    // all that is left, and the open must still fail.
    http.FailWithError("http://cdn.test/p1.jvg", "connection refused");
    EXPECT_FALSE(OpenJvg("p1.jvg"));
    EXPECT_FALSE(fs::exists(Derived("p1.jvg")));

    // Gone and downloaded anew as another picture: that one is what opens, then and later.
    http.ServeBytes("http://cdn.test/p1.jvg", second);
    // The same address now gives another picture, so the result must equal the second one even
    // though a derived file of the first had existed under this name.
    const auto picture = OpenJvg("p1.jvg");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(SamePicture(*picture, *PictureReader::ReadFile(second)));
    EXPECT_TRUE(DerivedPictureMatchesSource("p1.jvg"));
    // This open can use the derived file made a moment ago, which must hold the second picture as
    // well.
    const auto reopened = OpenJvg("p1.jvg");
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(SamePicture(*reopened, *PictureReader::ReadFile(second)));
}

TEST_F(DerivedPictureCacheTest, ThumbnailsAndImagesThatAreNeverKeptGetNoDerivedFile) {
    // The limit is 1,048,576 pixels and the image has 512 * 480 = 245,760, so it loads but gets no
    // derived file.
    cache().minImagePixels = 1024 * 1024;
    fs::copy_file(Catalogue("p007_line.png"), Cached("p007_line.png"));
    ASSERT_TRUE(OpenTexture("p007_line.png"));  // 512 x 480
    EXPECT_FALSE(fs::exists(Derived("p007_line.png")));

    cache().minImagePixels = 0;
    // The limit is 0 again, so size cannot be the reason here: an image whose address has a query
    // is not kept in the cache, and so nothing is derived from it. The same bytes under a plain
    // name follow as the counterpart.
    http.ServeBytes("http://cdn.test/q.png?x=1", ReadAll(Catalogue("p007_line.png")));
    ASSERT_TRUE(OpenTexture("q.png?x=1"));
    EXPECT_FALSE(fs::exists(Derived("q.png?x=1")));
    http.ServeBytes("http://cdn.test/n.png", ReadAll(Catalogue("p007_line.png")));
    ASSERT_TRUE(OpenTexture("n.png"));
    EXPECT_TRUE(fs::exists(Derived("n.png")));  // downloaded and kept: derived too
}

}  // namespace
