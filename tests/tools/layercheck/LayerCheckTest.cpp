/*
 * Each test writes a small source tree to a temporary folder, describes its targets in a manifest
 * and runs the layer checker over both. SetUp lays down a tree without violations; a test then
 * spoils it, through Append for the files or m_targets for the links, and calls Run. The results
 * are compared as formatted messages as well as by rule, file and line, so a change of wording in
 * the checker shows up here. The ranks come from the project's own rules file, while the files and
 * targets are made up in the tables below.
 */
#include "tools/layercheck/Checker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using layercheck::Rule;

// A small tree that keeps every rule, with the real rank table. Its targets, as CMake would
// write them: name, type, folder, sources, links, public links.
struct FixtureTarget {
    const char* name;
    const char* type;
    // Relative to the tree's root; Run turns it into a full path for the manifest.
    const char* dir;
    // Names relative to dir, empty for a target without sources. Headers are not listed, yet the
    // checker has to find them.
    const char* sources;
    // A std::string, unlike its neighbours, because a test appends a link to its copy of an entry.
    std::string link;
    // What the target passes on to those that link it. NetworkManager.cpp may include
    // engine/core/Node.h because engine_core reaches game_net through the interfaces of
    // game_persistence and game_framework_events. An entry wrapped in LINK_ONLY is a private link
    // and gives no right to include.
    const char* interface;
};

// The order matters: TargetProblemsNameTheTargets changes game_persistence by its index, 6.
// test_game_net names game_catalogue only inside a LINK_GROUP expression, and its source includes
// a header of that library, so the clean tree passes only if the checker looks inside such groups.
const FixtureTarget kTargets[] = {
    {"platform_api", "INTERFACE_LIBRARY", "platform/api", "", "", ""},
    {"platform_sdl", "STATIC_LIBRARY", "platform/sdl", "SdlWindow.cpp", "platform_api",
     "platform_api;$<LINK_ONLY:SDL2::SDL2>"},
    {"engine_core", "STATIC_LIBRARY", "engine/core", "Node.cpp", "platform_api", "platform_api"},
    {"engine_render", "STATIC_LIBRARY", "engine/render", "Mesh.cpp", "engine_core", "engine_core"},
    {"engine_tween", "STATIC_LIBRARY", "engine/tween", "Tween.cpp", "engine_core", "engine_core"},
    {"game_framework_events", "STATIC_LIBRARY", "game/framework/events", "EventManager.cpp",
     "engine_core", "engine_core"},
    {"game_persistence", "STATIC_LIBRARY", "game/persistence", "DB.cpp", "game_framework_events",
     "game_framework_events"},
    {"game_ui", "STATIC_LIBRARY", "game/ui", "UIManager.cpp", "engine_core", "engine_core"},
    {"game_catalogue", "STATIC_LIBRARY", "game/catalogue", "UiMainDataMgr.cpp", "game_persistence",
     "game_persistence"},
    {"game_net", "STATIC_LIBRARY", "game/net", "NetworkManager.cpp", "game_persistence;game_ui",
     "game_persistence;$<LINK_ONLY:game_ui>"},
    {"test_game_net", "EXECUTABLE", "tests/game/net", "NetworkManagerTest.cpp",
     "game_net;GTest::gtest;$<LINK_GROUP:RESCAN,game_persistence,game_catalogue>", ""},
    {"test_game_catalogue", "EXECUTABLE", "tests/game/catalogue", "UiMainDataMgrTest.cpp",
     "game_catalogue", ""},
};

// The clean tree's files. Includes in comments and #if 0 are not includes.
const std::map<std::string, std::string> kFiles = {
    {"platform/api/Clock.h", "#pragma once\n#include <cstdint>\n"},
    {"platform/sdl/SdlWindow.h", "#pragma once\n#include \"platform/api/Clock.h\"\n"},
    {"platform/sdl/SdlWindow.cpp",
     "#include \"SdlWindow.h\"\n#include <SDL.h>\n#include <unistd.h>\n"},
    {"engine/core/Node.h", "#pragma once\n#include \"platform/api/Clock.h\"\n#include <vector>\n"},
    {"engine/core/Node.cpp", "#include \"engine/core/Node.h\"\n"},
    {"engine/render/Mesh.h", "#pragma once\n#include \"engine/core/Node.h\"\n"},
    {"engine/render/Mesh.cpp", "#include \"Mesh.h\"\n#include \"platform/api/Clock.h\"\n"},
    {"engine/tween/Tween.h", "#pragma once\n"},
    {"engine/tween/Tween.cpp", "#include \"engine/tween/Tween.h\"\n"},
    {"game/framework/events/EventManager.h", "#pragma once\n#include \"engine/core/Node.h\"\n"},
    {"game/framework/events/EventManager.cpp",
     "#include \"game/framework/events/EventManager.h\"\n"},
    {"game/persistence/DB.h", "#pragma once\n#include \"game/framework/events/EventManager.h\"\n"},
    {"game/persistence/DB.cpp",
     "#include \"game/persistence/DB.h\"\n"
     "// #include \"game/net/NetworkManager.h\"\n"
     "/* #include \"game/net/NetworkManager.h\"\n"
     "   #include <SDL.h> */\n"
     "#if 0\n#include \"game/net/NetworkManager.h\"\n#endif\n"
     "#include \"engine/core/Node.h\"\n"},
    {"game/ui/UIManager.h", "#pragma once\n#include \"engine/core/Node.h\"\n"},
    {"game/ui/UIManager.cpp", "#include \"game/ui/UIManager.h\"\n"},
    {"game/catalogue/UiMainDataMgr.h", "#pragma once\n#include \"game/persistence/DB.h\"\n"},
    {"game/catalogue/UiMainDataMgr.cpp", "#include \"game/catalogue/UiMainDataMgr.h\"\n"},
    {"game/net/NetworkManager.h", "#pragma once\n#include \"game/persistence/DB.h\"\n"},
    {"game/net/NetworkManager.cpp",
     "#include \"game/net/NetworkManager.h\"\n#include \"game/ui/UIManager.h\"\n"
     "#include \"engine/core/Node.h\"\n"},
    {"tests/game/net/NetFixture.h", "#pragma once\n#include \"game/net/NetworkManager.h\"\n"},
    {"tests/game/net/NetworkManagerTest.cpp",
     "#include \"NetFixture.h\"\n#include \"game/catalogue/UiMainDataMgr.h\"\n"
     "#include <gtest/gtest.h>\n"},
    {"tests/game/catalogue/UiMainDataMgrTest.cpp", "#include \"game/catalogue/UiMainDataMgr.h\"\n"},
};

// Reads the real rules from the source tree, so changing the rank of persistence or net there also
// changes the messages expected below.
std::string RulesFile() {
    return std::string(GAME_SOURCE_ROOT) + "/tools/layercheck/layers.txt";
}

class LayerCheck : public ::testing::Test {
protected:
    // Also called by a test between its cases, so it must bring back the clean state completely:
    // it deletes the folder, writes the files afresh and refills the targets. The process id and
    // the test's name keep tests that run at the same time out of each other's folders.
    void SetUp() override {
        m_root = fs::temp_directory_path() /
                 ("layercheck_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        for (const auto& [file, text] : kFiles) {
            Write(file, text);
        }
        // A copy, so that a test can add links and targets without touching the table.
        m_targets.assign(std::begin(kTargets), std::end(kTargets));
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Replaces the file if it exists. The parent folder is made first because ofstream does not
    // create folders.
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((m_root / file).parent_path());
        std::ofstream(m_root / file, std::ios::binary) << text;
    }

    // Adds line at the end of file (made if missing) and returns its line number.
    int Append(const std::string& file, const std::string& line) {
        // Starts from the text in kFiles and not from the file on disk, so a second Append to the
        // same file would drop the line the first one added. The line number is right only because
        // the texts in kFiles end with a newline: Mesh.cpp has two, so its added line is number 3.
        const auto it = kFiles.find(file);
        const std::string text = it == kFiles.end() ? std::string() : it->second;
        Write(file, text + line + "\n");
        return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    }

    // Builds the manifest in memory: a root line, then five lines for each target (target, dir,
    // sources, link, interface), with a tab after each key. Lists inside a value keep the
    // semicolons CMake uses. It works from the current m_targets and the files on disk, so changes
    // must be made before the call.
    layercheck::CheckResult Run() const {
        std::string manifest = "root\t" + m_root.string() + "\n";
        for (const FixtureTarget& t : m_targets) {
            const std::string dir = (m_root / t.dir).string();
            manifest += std::string("target\t") + t.name + "\t" + t.type + "\n" + "dir\t" + dir +
                        "\n" + "sources\t" + t.sources + "\n" + "link\t" + t.link + "\n" +
                        "interface\t" + t.interface + "\n";
        }
        // The rules are loaded by full path, but the checker also gets the short path, which is
        // the one the unranked-library message shows.
        return layercheck::Check(layercheck::ParseManifest(manifest),
                                 layercheck::LoadLayerRules(RulesFile()),
                                 "tools/layercheck/layers.txt");
    }

    std::vector<FixtureTarget> m_targets;
    fs::path m_root;
};

// Gives one line per violation and an empty string for none; the tests also print it when the
// number of violations is wrong.
std::string Report(const layercheck::CheckResult& result) {
    std::string text;
    for (const layercheck::Violation& v : result.violations) {
        text += layercheck::Format(v) + "\n";
    }
    return text;
}

}  // namespace

TEST_F(LayerCheck, CleanTreePasses) {
    const layercheck::CheckResult result = Run();
    // Comparing the text instead of a count makes a failure show the violations themselves.
    EXPECT_EQ(Report(result), "");
    // The count includes the headers, which the manifest does not name, so a scan that missed them
    // or skipped a folder fails here even with no violations.
    EXPECT_EQ(result.filesScanned, static_cast<int>(kFiles.size()));
}

// Each case breaks one rule with one line; the report has that one violation, at that line,
// naming the include, the rule and the fix.
TEST_F(LayerCheck, EachWrongIncludeIsReportedWithItsPlaceAndFix) {
    const struct {
        const char* file;
        const char* line;
        Rule rule;
        // Fragments that must each occur in the message; several are used where the wording
        // between them is left open.
        std::vector<std::string> says;
    } cases[] = {
        {"game/persistence/DB.cpp",
         "#include \"game/net/NetworkManager.h\"",
         Rule::GameRank,
         {"includes game/net/NetworkManager.h (library game_net, rank 3 'net') but "
          "game_persistence is rank 1 'persistence': a lower library must not call up; raise an "
          "event of the event bus (game/framework/events) and let the higher one subscribe"}},
        {"engine/render/Mesh.cpp",
         "#include \"engine/tween/Tween.h\"",
         Rule::UndeclaredDependency,
         {"includes engine/tween/Tween.h (library engine_tween), but engine_render does not list "
          "engine_tween among its dependencies: add it to the DEPS of engine_render in "
          "engine/render/CMakeLists.txt"}},
        // Same rank needs a declared dependency too.
        {"game/ui/UIManager.cpp",
         "#include \"game/persistence/DB.h\"",
         Rule::UndeclaredDependency,
         {"includes game/persistence/DB.h (library game_persistence), but game_ui does not list "
          "game_persistence",
          "game/ui/CMakeLists.txt"}},
        // game_net links game_ui privately: the test linking game_net does not see it.
        {"tests/game/net/NetworkManagerTest.cpp",
         "#include \"game/ui/UIManager.h\"",
         Rule::UndeclaredDependency,
         {"includes game/ui/UIManager.h (library game_ui), but test_game_net does not list game_ui",
          "tests/game/net/CMakeLists.txt"}},
        // A fixture header of another folder's test program cannot be linked.
        {"tests/game/catalogue/UiMainDataMgrTest.cpp",
         "#include \"tests/game/net/NetFixture.h\"",
         Rule::UndeclaredDependency,
         {"includes tests/game/net/NetFixture.h (target test_game_net), but test_game_catalogue "
          "does not list test_game_net among its dependencies: test_game_net is a program, which "
          "nothing links; move the header into a library both link"}},
        {"platform/sdl/SdlWindow.cpp",
         "#include \"engine/core/Node.h\"",
         Rule::LayerCrossing,
         {"includes engine/core/Node.h (library engine_core), but platform/ may include only "
          "platform/",
          "declare what it needs as an interface in platform/api"}},
        {"engine/core/Node.cpp",
         "#include \"game/ui/UIManager.h\"",
         Rule::LayerCrossing,
         {"includes game/ui/UIManager.h (library game_ui), but engine/ may include only engine/, "
          "platform/api/",
          "the engine knows nothing of the game"}},
        {"game/ui/UIManager.cpp",
         "#include \"platform/sdl/SdlWindow.h\"",
         Rule::LayerCrossing,
         {"includes platform/sdl/SdlWindow.h (library platform_sdl), but game/ may include only "
          "game/, "
          "engine/, platform/api/",
          "backends are chosen by the app"}},
        {"engine/core/Node.cpp",
         "#include <SDL2/SDL.h>",
         Rule::BackendHeader,
         {"includes <SDL2/SDL.h>, a backend or OS header (matches SDL*)", "platform/api"}},
        {"game/net/NetworkManager.cpp",
         "  #  include <sys/stat.h>",
         Rule::BackendHeader,
         {"includes <sys/stat.h>, a backend or OS header (matches sys/), but game/ reaches"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        // Without this the line added by the previous case would still be there, and the next run
        // would report two violations.
        SetUp();
        const int line = Append(c.file, c.line);
        const layercheck::CheckResult result = Run();
        // An ASSERT, because the next line reads element 0, which an empty list does not have. A
        // failure here also ends the remaining cases.
        ASSERT_EQ(result.violations.size(), 1u) << Report(result);
        const layercheck::Violation& v = result.violations[0];
        EXPECT_EQ(v.rule, c.rule);
        EXPECT_EQ(v.file, c.file);
        EXPECT_EQ(v.line, line);
        const std::string text = layercheck::Format(v);
        // The message opens with the rule's name in brackets, then file and line, as in
        // "game/ui/UIManager.cpp:2 includes" for a line added to that one-line file.
        EXPECT_TRUE(text.starts_with("[" + std::string(layercheck::RuleName(c.rule)) + "] " +
                                     c.file + ":" + std::to_string(line) + " includes "))
            << text;
        for (const std::string& part : c.says) {
            EXPECT_NE(text.find(part), std::string::npos) << text << "\nlacks: " << part;
        }
    }
}

TEST_F(LayerCheck, FileNoLibraryOwnsIsReportedOnce) {
    // No target in the table has the folder game/orphan, which is what makes this file unowned.
    Append("game/orphan/Orphan.h", "#pragma once");
    // This include gets no violation of its own: the one report is about the header, not about the
    // file that includes it.
    Append("game/ui/UIManager.cpp", "#include \"game/orphan/Orphan.h\"");
    const layercheck::CheckResult result = Run();
    ASSERT_EQ(result.violations.size(), 1u) << Report(result);
    EXPECT_EQ(layercheck::Format(result.violations[0]),
              "[unowned-file] game/orphan/Orphan.h is in a folder no library owns: give it a .cpp "
              "and a target, or move it");
}

// The ::@ entries in the added link are the markers CMake puts round links made from another
// folder, and the checker must not take them for targets. As game_net already links
// game_persistence, that one link closes the cycle. No source file changes, so both violations
// come from the manifest alone.
TEST_F(LayerCheck, TargetProblemsNameTheTargets) {
    // game_persistence links game_net back from another folder's CMakeLists.txt, and a new game
    // library has no rank.
    m_targets[6].link += ";::@(0x55d1);game_net;::@";
    // The folder game/shop is not created on disk; being listed as a target is enough for the rank
    // check.
    m_targets.push_back({"game_shop", "STATIC_LIBRARY", "game/shop", "", "game_ui", ""});
    const layercheck::CheckResult result = Run();
    // The order counts too: the cycle is expected first and the missing rank second.
    ASSERT_EQ(result.violations.size(), 2u) << Report(result);
    EXPECT_EQ(result.violations[0].rule, Rule::TargetCycle);
    const std::string cycle = layercheck::Format(result.violations[0]);
    // Only the beginning is compared, so the advice after it may change freely. The path ends with
    // the target it started from, to show the loop closed.
    EXPECT_TRUE(
        cycle.starts_with("[target-cycle] target cycle game_net -> game_persistence -> "
                          "game_net (the targets game_net, game_persistence all link "
                          "each other): a lower library must not call up"))
        << cycle;
    EXPECT_EQ(layercheck::Format(result.violations[1]),
              "[unranked-library] game/shop holds game_shop, which has no rank: add its folder to "
              "tools/layercheck/layers.txt");
}
