/*
 * Checks how deployment settings are made up: built-in defaults, a JSON file laid over them, and
 * an environment variable that can name another file. Rejected input must throw an error that
 * names the file and, for a bad value, the key, without repeating secret values. Each test gets
 * its own temporary folder and its own World, which holds the settings that the install function
 * changes. The environment is shared by the whole process, so the fixture clears the variable
 * before and after each test.
 */
#include "game/framework/config/DeploymentSettings.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/framework/config/GlobalConfig.h"

namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

class DeploymentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and the running counter keep folders apart within one process. A folder
        // left by an earlier run can have the same name, so it is removed before use.
        m_dir = fs::temp_directory_path() /
                ("h1_settings_" + std::string(info->name()) + "_" + std::to_string(counter++));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // A value inherited from the shell would otherwise decide which file the install test
        // reads.
        unsetenv("COLORGAME_SETTINGS");
    }
    void TearDown() override {
        unsetenv("COLORGAME_SETTINGS");
        fs::remove_all(m_dir);
    }

    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // when the path is returned. Binary mode keeps the bytes as given, and writing the same name
    // again replaces the old content.
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path m_dir;
    engine::World m_world;
};

TEST_F(DeploymentSettingsTest, DefaultsAreValidAndPointAtTheLoopbackSandbox) {
    const DeploymentSettings defaults;
    EXPECT_NO_THROW(ValidateDeploymentSettings(defaults, "defaults"));
    EXPECT_EQ(defaults.formalUrl, "http://127.0.0.1:18480");
    EXPECT_EQ(defaults.resUrl, "http://127.0.0.1:18480/tuse/res/zh");
    // The resource folder is a base plus a language, so a change to either default needs the same
    // change in resUrl.
    EXPECT_EQ(defaults.resUrl, defaults.defaultResUrl + "/" + defaults.lang);
    EXPECT_EQ(defaults.MobDNAUrlHead, "http://127.0.0.1:18480/rta/query");
    EXPECT_EQ(defaults.RealNameUrl, "http://127.0.0.1:18480/anti/identity/check");
    EXPECT_EQ(defaults.guideVideoUrl, "http://127.0.0.1:18480/guide");
    EXPECT_EQ(defaults.lang, "zh");
    EXPECT_EQ(defaults.ResForder, "android");
    EXPECT_EQ(defaults.allowMinVerGameJson, 1);
    // Nothing has been installed in this World, so the current settings are still the defaults.
    EXPECT_EQ(DeploymentSettings::Current().PackageName, defaults.PackageName);
}

// The same values are kept in two places, the shipped file and the struct's initial values.
// Changing one of the compared fields in just one place fails here.
TEST_F(DeploymentSettingsTest, ShippedFileLoadsAndAgreesWithTheDefaults) {
    const DeploymentSettings shipped =
        LoadDeploymentSettings(fs::path(GAME_SOURCE_ROOT) / "assets" / "settings.json");
    const DeploymentSettings defaults;
    EXPECT_EQ(shipped.PackageName, defaults.PackageName);
    EXPECT_EQ(shipped.RealNameAppKey, defaults.RealNameAppKey);
    EXPECT_EQ(shipped.MobDNAAppKey, defaults.MobDNAAppKey);
    EXPECT_EQ(shipped.projectId, defaults.projectId);
    EXPECT_EQ(shipped.formalUrl, defaults.formalUrl);
    EXPECT_EQ(shipped.briselResUrl, defaults.briselResUrl);
    EXPECT_EQ(shipped.resUrl, defaults.resUrl);
    EXPECT_EQ(shipped.MobDNAUrlHead, defaults.MobDNAUrlHead);
    EXPECT_EQ(shipped.guideVideoUrl, defaults.guideVideoUrl);
    EXPECT_EQ(shipped.scrambleX1, defaults.scrambleX1);
    EXPECT_EQ(shipped.scrambleX2, defaults.scrambleX2);
    EXPECT_EQ(shipped.saveStoreKey, defaults.saveStoreKey);
}

// Keys missing from the file keep their defaults, and a key the loader does not know, such as
// someFutureKey, is passed over without an error.
TEST_F(DeploymentSettingsTest, FileOverridesOnlyTheKeysItNames) {
    const fs::path path = Write("s.json", R"({
        "PackageName": "org.sample.paint",
        "formalUrl": "https://api.example.org",
        "defaultResUrl": "https://cdn.example.org/tuse/res",
        "lang": "en",
        "saveStoreKey": 200,
        "someFutureKey": {"nested": [1, 2]}
    })");
    const DeploymentSettings loaded = LoadDeploymentSettings(path);
    const DeploymentSettings defaults;
    EXPECT_EQ(loaded.PackageName, "org.sample.paint");
    EXPECT_EQ(loaded.formalUrl, "https://api.example.org");
    EXPECT_EQ(loaded.saveStoreKey, 200);
    // The folder follows the base and the language when the file does not name it.
    EXPECT_EQ(loaded.resUrl, "https://cdn.example.org/tuse/res/en");
    EXPECT_EQ(loaded.briselResUrl, defaults.briselResUrl);
    EXPECT_EQ(loaded.RealNameAppKey, defaults.RealNameAppKey);
    EXPECT_EQ(loaded.scrambleX1, defaults.scrambleX1);

    const DeploymentSettings explicitFolder = ParseDeploymentSettings(
        R"({"resUrl": "http://10.0.0.1:80/x/zh_cn", "YinSiUrl": "https://a.example/p?id=2"})",
        "inline");
    // A folder named outright wins over the one built from base and language, so it need not end
    // in the current lang.
    EXPECT_EQ(explicitFolder.resUrl, "http://10.0.0.1:80/x/zh_cn");
    EXPECT_EQ(explicitFolder.YinSiUrl, "https://a.example/p?id=2");
}

// One rejected input: a JSON object with a single bad key, and the key that the error must
// mention.
struct BadValueCase {
    const char* json;
    const char* key;
    const char* secret;  // text that must not appear in the message, or ""
};

// The defaults pass validation, so a rejection here comes from the one key in the row. The rows
// cover wrong types, malformed package names, keys of the wrong form, addresses with a missing
// scheme, an empty host or an unwanted trailing slash, and numbers out of range.
TEST_F(DeploymentSettingsTest, BadValuesAreRejectedNamingFileAndKey) {
    const BadValueCase cases[] = {
        {R"({"PackageName": 5})", "PackageName", ""},
        {R"({"PackageName": "colorgame"})", "PackageName", ""},
        {R"({"PackageName": "com..game"})", "PackageName", ""},
        {R"({"PackageName": "com.1game"})", "PackageName", ""},
        {R"({"RealNameAppKey": "3F9A7C21E4B85D06A1C2E3F4B5D6A7C8"})", "RealNameAppKey",
         "3F9A7C21E4B85D06A1C2E3F4B5D6A7C8"},
        {R"({"RealNameAppKey": "abc123"})", "RealNameAppKey", "abc123"},
        {R"({"MobDNAAppKey": "short"})", "MobDNAAppKey", "short"},
        {R"({"MobDNAAppKey": "sandbox-RtaKey0001"})", "MobDNAAppKey", "sandbox-RtaKey0001"},
        {R"({"projectId": "12345"})", "projectId", ""},
        {R"({"projectId": 1000000000000000001})", "projectId", ""},
        {R"({"RealNameUrl": "http://127.0.0.1:18480/identity"})", "RealNameUrl", ""},
        {R"({"MobDNAUrlHead": "ftp://127.0.0.1/rta/query"})", "MobDNAUrlHead", ""},
        {R"({"guideVideoUrl": "http://127.0.0.1/guide/"})", "guideVideoUrl", ""},
        {R"({"defaultResUrl": "http://127.0.0.1/res"})", "defaultResUrl", ""},
        {R"({"formalUrl": "http://127.0.0.1:18480/"})", "formalUrl", ""},
        {R"({"formalUrl": "127.0.0.1:18480"})", "formalUrl", ""},
        {R"({"briselResUrl": "http:///path"})", "briselResUrl", ""},
        {R"({"YinSiUrl": null})", "YinSiUrl", ""},
        {R"({"XieYiUrl": "terms.html"})", "XieYiUrl", ""},
        {R"({"MobDNAUrlHead": "http://127.0.0.1/rta/query?x=1"})", "MobDNAUrlHead", ""},
        {R"({"lang": ""})", "lang", ""},
        {R"({"ResForder": "../up"})", "ResForder", ""},
        {R"({"allowMinVerGameJson": "1"})", "allowMinVerGameJson", ""},
        {R"({"allowMinVerGameJson": 1.5})", "allowMinVerGameJson", ""},
        {R"({"scrambleX1": 256})", "scrambleX1", "256"},
        {R"({"scrambleX2": -1})", "scrambleX2", "-1"},
        {R"({"saveStoreKey": "39"})", "saveStoreKey", ""},
    };
    for (const BadValueCase& c : cases) {
        SCOPED_TRACE(c.json);
        const fs::path path = Write("bad.json", c.json);
        try {
            // Returning normally leads to the failure below, which does not throw, so the
            // remaining rows still run. An exception of another type is not caught here and ends
            // the test.
            LoadDeploymentSettings(path);
            ADD_FAILURE() << "accepted";
        } catch (const DeploymentSettingsError& e) {
            EXPECT_THAT(e.what(), AllOf(HasSubstr(path.string()), HasSubstr(c.key)));
            // An empty string means there is nothing to hide; the pointer itself must not be null.
            // The whole message is searched, path included, so a secret must not also occur in the
            // folder's name.
            if (*c.secret) {
                EXPECT_THAT(e.what(), Not(HasSubstr(c.secret)));
            }
        }
    }
}

// Covers a file that does not exist, JSON cut off in the middle, valid JSON that is not an object,
// and a file with no content. No key can be named in these cases, so just the path is required.
TEST_F(DeploymentSettingsTest, BadFilesAreRejectedNamingTheFile) {
    const fs::path missing = m_dir / "missing.json";
    const fs::path cases[] = {missing, Write("broken.json", R"({"PackageName": )"),
                              Write("array.json", "[1, 2]"), Write("empty.json", "")};
    for (const fs::path& path : cases) {
        SCOPED_TRACE(path.string());
        try {
            LoadDeploymentSettings(path);
            ADD_FAILURE() << "accepted";
        } catch (const DeploymentSettingsError& e) {
            EXPECT_THAT(e.what(), HasSubstr(path.string()));
        }
    }
}

// The steps build on each other: the folder's own file is installed first, then the variable
// overrides it, then it names a file that does not exist, and at last it is cleared.
TEST_F(DeploymentSettingsTest, TheGameReadsTheFileTheEnvironmentNames) {
    Write("settings.json", R"({"PackageName": "com.assets.folder"})");
    const fs::path named = Write("named.json", R"({"PackageName": "com.from.environment"})");

    EXPECT_EQ(DeploymentSettingsPath(m_dir), m_dir / "settings.json");
    // Fetched before the install, so it refers to the string inside the World's current settings.
    // An install that swapped the object would leave it dangling.
    const std::string& heldEarlier = GlobalConfig::PackageName();
    EXPECT_EQ(InstallDeploymentSettings(m_dir).PackageName, "com.assets.folder");
    EXPECT_EQ(heldEarlier, "com.assets.folder");  // installing keeps the same settings object

    // setenv copies the text, and the final 1 lets it replace a value that is already set.
    setenv("COLORGAME_SETTINGS", named.c_str(), 1);
    EXPECT_EQ(DeploymentSettingsPath(m_dir), named);
    EXPECT_EQ(InstallDeploymentSettings(m_dir).PackageName, "com.from.environment");
    EXPECT_EQ(DeploymentSettings::Current().PackageName, "com.from.environment");

    // A file the environment names must exist; the default one may be absent.
    setenv("COLORGAME_SETTINGS", (m_dir / "nowhere.json").c_str(), 1);
    EXPECT_THROW(InstallDeploymentSettings(m_dir), DeploymentSettingsError);
    unsetenv("COLORGAME_SETTINGS");
    // With no file to read, the install goes back to the defaults and does not keep the name
    // installed earlier from the environment.
    EXPECT_EQ(InstallDeploymentSettings(m_dir / "no-such-folder").PackageName,
              DeploymentSettings().PackageName);
}

TEST_F(DeploymentSettingsTest, SummaryMasksKeysAndScramblerValues) {
    DeploymentSettings s;
    s.RealNameAppKey = "0123456789abcdef0123456789abcdef";
    s.MobDNAAppKey = "ABCDEFGHIJ12345678";
    const std::string summary = s.RedactedSummary();
    EXPECT_THAT(summary, HasSubstr(s.PackageName));
    EXPECT_THAT(summary, Not(HasSubstr(s.RealNameAppKey)));
    EXPECT_THAT(summary, Not(HasSubstr(s.MobDNAAppKey)));
    // The scrambler values are short numbers that could turn up inside other text, so they are
    // searched for together with their field name.
    EXPECT_THAT(summary, Not(HasSubstr("scrambleX1=" + std::to_string(s.scrambleX1))));
    EXPECT_THAT(summary, Not(HasSubstr("saveStoreKey=" + std::to_string(s.saveStoreKey))));
}

}  // namespace
