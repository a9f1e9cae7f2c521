/*
 * Checks the content the game downloads: configuration, picture lists and files, the agreement
 * pages, and the lists behind the withdrawal screens. Most requests go through Raw on a client
 * that has not logged in, as this content needs no session. Catalogue tests write a folder with a
 * manifest.json, name it in options.catalogueDir before Start, and then follow the data from the
 * manifest to the list replies and the file addresses in them. API replies are judged by their
 * code, 6000 being success, and files and pages by the HTTP status.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "apps/sandbox/Catalogue.h"
#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

class ContentTest : public SandboxTest {
protected:
    // MakeCatalogue fills the folder, so the counts, ids and update times expected by the tests
    // that use this come from there.
    void StartWithCatalogue() {
        auto options = Options();
        options.catalogueDir = MakeCatalogue(TempFolder("catalogue"));
        Start(options);
    }
    // The timestamp is the one the client got with its last list. An empty one gives "timestamp=&"
    // and asks for everything.
    std::string ListQuery(const char* path, const std::string& timestamp) {
        // As the game builds it: sorted pairs, trailing "&" kept.
        return std::string(path) +
               "?platform=android&projectId=1000000000000000001&timestamp=" + timestamp + "&";
    }
};

TEST_F(ContentTest, ConfigurationIsServedWithADateHeader) {
    Start();
    Client client(*server);
    // The same configuration is expected with a language, with language and platform, and with
    // neither, and an empty t parameter must not matter.
    for (const char* path :
         {"/tuse/res/zh/game.json?t=", "/tuse/res/zh_android/game.json", "/tuse/res/game.json"}) {
        const Reply reply = client.Raw(path);
        ASSERT_EQ(reply.status, 200) << path;
        EXPECT_EQ(reply.body.at("state"), "suc");
        EXPECT_GE(reply.body.at("ver").get<int>(), 1);
        EXPECT_FALSE(reply.body.at("goldTollageList").empty());
        // An exact value is possible because the header follows the fixture's clock and not the
        // system's.
        EXPECT_EQ(reply.Header("Date"), "Wed, 23 Dec 2026 02:00:00 GMT");
    }
}

TEST_F(ContentTest, PackageListHonoursTheTimestamp) {
    StartWithCatalogue();
    Client client(*server);
    const Reply all = client.Raw(ListQuery("/zorpapi/businessPackage/open/list", ""));
    ASSERT_EQ(all.Code(), 6000) << all.text;
    const auto& packages = all.Records().at("data").at("businessPackage");
    ASSERT_EQ(packages.size(), 2u);
    // The newest update time in the list, as text. The client sends it back next time to get only
    // what changed since.
    EXPECT_EQ(all.Records().at("timestamp"), "2000");
    const auto& first = packages[0];
    EXPECT_EQ(first.at("qualityGrade"), "sr");
    EXPECT_EQ(first.at("sequence"), 5);
    const auto& snapshot = first.at("resourceContents")[0].at("contentSnapshot");
    EXPECT_EQ(snapshot.at("cId"), 101);
    EXPECT_EQ(snapshot.at("blockCount"), 120);
    // The manifest holds a path relative to its folder. The reply turns it into a full address on
    // this server, whose port is known only once it runs.
    EXPECT_EQ(snapshot.at("jvg"), server->BaseUrl() + "/tuse/res/catalogue/pictures/p1.jvg");
    // A file the picture does not have is an empty string here, not a missing member.
    EXPECT_EQ(snapshot.at("less"), "");

    // Only packages updated after the given time are listed: 1500 leaves one of the two, and 2000,
    // the newest time itself, leaves none.
    const Reply newer = client.Raw(ListQuery("/zorpapi/businessPackage/open/list", "1500"));
    ASSERT_EQ(newer.Records().at("data").at("businessPackage").size(), 1u);
    const Reply none = client.Raw(ListQuery("/zorpapi/businessPackage/open/list", "2000"));
    EXPECT_TRUE(none.Records().at("data").at("businessPackage").empty());
    // An empty list still repeats the newest time, so a client that stores it does not fall back
    // to fetching everything.
    EXPECT_EQ(none.Records().at("timestamp"), "2000");

    const Reply daily = client.Raw(ListQuery("/zorpapi/extensionBanner/open/list", "0"));
    const auto& banners = daily.Records().at("data").at("extensionBanner");
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].at("resourceCode"), "p2");
    // The day is text as well, unlike the numeric sequence of a package.
    EXPECT_EQ(banners[0].at("whatDay"), "3");

    // A project id other than the one ListQuery sends is refused. The test leaves open with which
    // code.
    EXPECT_NE(
        client.Raw("/zorpapi/businessPackage/open/list?platform=android&projectId=1&timestamp=&")
            .Code(),
        6000);
}

TEST_F(ContentTest, ServesOnlyTheCatalogueFiles) {
    StartWithCatalogue();
    Client client(*server);
    const Reply file = client.Raw("/tuse/res/catalogue/pictures/p1.jvg");
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.text, "bytes of pictures/p1.jvg");
    EXPECT_EQ(file.Header("Content-Type"), "application/octet-stream");
    EXPECT_FALSE(file.Header("Date").empty());
    // The manifest lies in the served folder but is not a file of any picture, so it must not be
    // found, whether asked for directly, through a parent step, or with the slash percent-encoded.
    EXPECT_EQ(client.Raw("/tuse/res/catalogue/manifest.json").status, 404);
    EXPECT_EQ(client.Raw("/tuse/res/catalogue/pictures/../manifest.json").status, 404);
    EXPECT_EQ(client.Raw("/tuse/res/catalogue/..%2Fmanifest.json").status, 404);
    EXPECT_EQ(client.Raw("/tuse/res/catalogue/missing.png").status, 404);
}

TEST(CatalogueTest, RefusesBadManifests) {
    const auto folder = TempFolder("badcatalogue");
    const char* manifests[] = {
        "not json",
        R"([{"cId": 1}])",                                        // no code
        R"([{"code": "a", "cId": 1}, {"code": "b", "cId": 1}])",  // repeated cId
        R"([{"code": "a", "cId": 1, "jvg": "../secret"}])",       // leaves the folder
        R"([{"code": "a", "cId": 1, "jvg": "/etc/hostname"}])",   // absolute
        R"([{"code": "a", "cId": 1, "updateTime": "soon"}])",
    };
    for (const char* manifest : manifests) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Load reads it. Opening it again empties the file, so each case replaces the one
        // before.
        std::ofstream(folder / "manifest.json") << manifest;
        EXPECT_THROW(sandbox::Catalogue::Load(folder), sandbox::CatalogueError) << manifest;
    }
    // A folder that does not exist raises the same error type as a bad manifest, so callers have
    // one thing to catch.
    EXPECT_THROW(sandbox::Catalogue::Load(folder / "nowhere"), sandbox::CatalogueError);
}

// A missing file is milder than a bad manifest: Load succeeds, leaves that picture out and notes
// one problem, while the other picture stays usable.
TEST(CatalogueTest, LeavesOutPicturesWithMissingFiles) {
    const auto folder = TempFolder("partialcatalogue");
    std::ofstream(folder / "a.jvg") << "a";
    std::ofstream(folder / "manifest.json")
        << R"({"pictures": [{"code": "a", "cId": 1, "jvg": "a.jvg"},
                            {"code": "b", "cId": 2, "jvg": "b.jvg"}]})";
    const auto catalogue = sandbox::Catalogue::Load(folder);
    ASSERT_EQ(catalogue.Entries().size(), 1u);
    EXPECT_EQ(catalogue.Entries()[0].code, "a");
    ASSERT_EQ(catalogue.Problems().size(), 1u);
    // The dropped picture's file is not offered either, although the manifest names it.
    EXPECT_FALSE(catalogue.File("b.jvg"));
    EXPECT_TRUE(catalogue.File("a.jvg"));
}

TEST_F(ContentTest, AgreementAndPrivacyPagesAreServedAtTheClientsAddresses) {
    Start();
    // ClientSettings starts from the settings it is given and points them at this server, so the
    // default ones are enough here.
    const DeploymentSettings settings = server->ClientSettings(DeploymentSettings{});
    Client client(*server);
    const struct {
        std::string url;
        const char* title;
    } pages[] = {{settings.XieYiUrl, "用户协议"}, {settings.YinSiUrl, "隐私政策"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.url);
        // rfind with position 0 tests for a prefix. It has to hold before the next line cuts the
        // base address off, because Raw takes only the path.
        ASSERT_EQ(page.url.rfind(server->BaseUrl() + "/", 0), 0u) << "follows the server's port";
        const Reply reply = client.Raw(page.url.substr(server->BaseUrl().size()));
        EXPECT_EQ(reply.status, 200);
        // Only the start is compared, which leaves room for a charset after the type.
        EXPECT_EQ(reply.Header("Content-Type").rfind("text/html", 0), 0u);
        EXPECT_NE(reply.text.find("<html"), std::string::npos);
        EXPECT_NE(reply.text.find(page.title), std::string::npos);
    }
    // Guards against both settings leading to one page.
    EXPECT_NE(settings.XieYiUrl, settings.YinSiUrl);
}

TEST_F(ContentTest, RepositoryOptionsServeTheSampleCatalogueAtTheClientsAddresses) {
    const std::filesystem::path root = GAME_SOURCE_ROOT;
    auto options = sandbox::RepositoryOptions(root);
    // RepositoryOptions knows nothing of the fixture, so its clock has to be put in by hand.
    options.clock = clock.AsClock();
    Start(options);
    const DeploymentSettings settings = server->ClientSettings(DeploymentSettings{});
    EXPECT_EQ(settings.formalUrl, server->BaseUrl());
    EXPECT_EQ(settings.MobDNAUrlHead, server->BaseUrl() + "/rta/query");
    EXPECT_EQ(settings.RealNameUrl, server->BaseUrl() + "/anti/identity/check");
    Client client(*server);
    // Turns a full address of this server into the path that Raw expects.
    const auto path = [&](const std::string& url) { return url.substr(server->BaseUrl().size()); };
    EXPECT_EQ(client.Raw(path(settings.resUrl) + "/game.json?t=").body.at("state"), "suc");
    // The address checks above need no catalogue and run in any tree. GTEST_SKIP returns from the
    // test, so only the rest is left out.
    if (options.catalogueDir.empty()) {
        GTEST_SKIP() << "no sample catalogue in this tree";
    }
    const Reply list = client.Raw(ListQuery("/zorpapi/businessPackage/open/list", ""));
    ASSERT_EQ(list.Code(), 6000);
    const auto& packages = list.Records().at("data").at("businessPackage");
    ASSERT_FALSE(packages.empty());
    // The address is taken from the list reply and not built here, so this follows the same way
    // from list to file as the game.
    const std::string jvg = packages[0].at("resourceContents")[0].at("contentSnapshot").at("jvg");
    const Reply file = client.Raw(path(jvg));
    EXPECT_EQ(file.status, 200);
    EXPECT_FALSE(file.text.empty());
}

TEST_F(ContentTest, EveryPictureCarriesItsManifestCategory) {
    // A folder of its own: one picture with a category, one without.
    const auto folder = TempFolder("category-catalogue");
    std::ofstream(folder / "a.jvg", std::ios::binary) << "a";
    std::ofstream(folder / "b.jvg", std::ios::binary) << "b";
    std::ofstream(folder / "manifest.json") << R"({"pictures": [
      {"code": "a", "cId": 1, "blockCount": 9, "sequence": 2, "category": "animals", "jvg": "a.jvg"},
      {"code": "b", "cId": 2, "blockCount": 9, "sequence": 1, "jvg": "b.jvg"}]})";
    auto options = Options();
    options.catalogueDir = folder;
    Start(options);
    Client client(*server);
    const Reply list = client.Raw(ListQuery("/zorpapi/businessPackage/open/list", ""));
    ASSERT_EQ(list.Code(), 6000) << list.text;
    // Keyed by cId so that the checks do not depend on the order of the list; the two pictures
    // have their sequence numbers the other way round from their ids.
    std::map<int, nlohmann::json> byId;
    for (const auto& package : list.Records().at("data").at("businessPackage")) {
        const auto& snapshot = package.at("resourceContents")[0].at("contentSnapshot");
        byId[snapshot.at("cId").get<int>()] = snapshot;
    }
    // Has to hold before the lookups below, as operator[] on a map quietly adds an empty value for
    // an id that is not there.
    ASSERT_EQ(byId.size(), 2u);
    EXPECT_EQ(byId[1].value("category", ""), "animals");
    EXPECT_FALSE(byId[2].contains("category")) << "no member rather than an empty one";
}

TEST_F(ContentTest, TheSampleCataloguesPicturesAllHaveAKnownCategory) {
    auto options = sandbox::RepositoryOptions(GAME_SOURCE_ROOT);
    options.clock = clock.AsClock();
    if (options.catalogueDir.empty()) {
        GTEST_SKIP() << "no sample catalogue in this tree";
    }
    Start(options);
    Client client(*server);
    const Reply list = client.Raw(ListQuery("/zorpapi/businessPackage/open/list", ""));
    ASSERT_EQ(list.Code(), 6000);
    // Checked in both directions: each picture's category must be in this set, and each of the
    // seven must occur at least once. A new category in the sample catalogue has to be added here
    // as well.
    const std::set<std::string> known = {"animals",  "flowers", "landscapes", "mandalas",
                                         "patterns", "food",    "glass"};
    std::set<std::string> seen;
    for (const auto& package : list.Records().at("data").at("businessPackage")) {
        const auto& snapshot = package.at("resourceContents")[0].at("contentSnapshot");
        // A picture without a category reads as an empty string, which is not in the set, so it
        // fails the check too.
        const std::string category = snapshot.value("category", "");
        EXPECT_EQ(known.count(category), 1u) << snapshot.at("code") << ": " << category;
        seen.insert(category);
    }
    EXPECT_EQ(seen, known) << "every category has pictures";
}

TEST_F(ContentTest, NoticeAndNicknameListsComeFromTheAssets) {
    Start();
    Client client = LoggedIn("quinn");
    const Reply names = client.Get("/withdraw/getUserName");
    ASSERT_EQ(names.Code(), 6000);
    // An empty list would make the access to its first element below undefined, hence ASSERT here
    // and for the two lists that follow.
    ASSERT_FALSE(names.Records().empty());
    EXPECT_TRUE(names.Records()[0].contains("getHeadImgUrl"));
    const Reply notices = client.Get("/account/withdraw/playList");
    ASSERT_FALSE(notices.Records().empty());
    EXPECT_TRUE(notices.Records()[0].contains("cashAmount"));
    const Reply options = client.Get("/account/withdraw/dictionary");
    ASSERT_FALSE(options.Records().empty());
    EXPECT_TRUE(options.Records()[0].contains("withdrawCode"));
}

}  // namespace
}  // namespace sandbox_test
