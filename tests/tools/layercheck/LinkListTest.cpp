/*
 * Feeds raw CMake link lists and tab-separated manifest text to the layercheck parsers and
 * compares the resulting items and targets with expected ones. Link items are compared through a
 * short text form in which a trailing "!" stands for link-only, so one string shows both the name
 * and the flag. The manifest tests use the same form for the links of a parsed target, then check
 * that malformed text is refused with its line number.
 */
#include "tools/layercheck/LinkList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/layercheck/Manifest.h"

using layercheck::LinkItem;

namespace {

// "a" for a linked item, "a!" for a link-only one.
std::vector<std::string> Shown(const std::vector<LinkItem>& items) {
    std::vector<std::string> shown;
    for (const LinkItem& item : items) {
        shown.push_back(item.name + (item.linkOnly ? "!" : ""));
    }
    return shown;
}

}  // namespace

TEST(LinkList, GeneratorExpressionsAndMarkersGiveTheirTargets) {
    struct Case {
        const char* raw;
        std::vector<std::string> items;
    };
    // Link-only carries inwards: a group inside LINK_ONLY marks both a and b. Folder markers give
    // no item of their own, and the semicolon in "c;d" sits inside an expression, so the list
    // can't simply be cut at each semicolon.
    const Case cases[] = {
        {"a;b;GTest::gtest", {"a", "b", "GTest::gtest"}},
        {"$<LINK_ONLY:nlohmann_json::nlohmann_json>;c", {"nlohmann_json::nlohmann_json!", "c"}},
        {"x;$<LINK_GROUP:RESCAN,game_persistence,game_catalogue,game_net>",
         {"x", "game_persistence", "game_catalogue", "game_net"}},
        {"$<LINK_ONLY:$<LINK_GROUP:RESCAN,a,b>>", {"a!", "b!"}},
        // A link made from another folder's CMakeLists.txt carries that folder's marker.
        {"game_net_protocol;::@(0x562810ea7d70);game_net;game_analytics;::@",
         {"game_net_protocol", "game_net", "game_analytics"}},
        {"$<BUILD_INTERFACE:a>;$<INSTALL_INTERFACE:b>;$<$<CONFIG:Debug>:c;d>", {"a", "c", "d"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(layercheck::SplitLinkList(c.raw)), c.items) << c.raw;
    }
}

TEST(Manifest, RecordsGiveTargetsWithRootRelativeSources) {
    // A target record opens a target and the records after it fill that target in. Sources are
    // resolved against dir and then made relative to the root, so "../utils/ToolsAssets.cpp"
    // becomes "game/framework/utils/ToolsAssets.cpp", while /usr/x.cpp lies outside the root and
    // is left out.
    const layercheck::Manifest manifest = layercheck::ParseManifest(
        "root\t/src/tree\n"
        "target\tgame_framework_resources\tSTATIC_LIBRARY\n"
        "dir\t/src/tree/game/framework/resources\n"
        "sources\tResourceMgr.cpp;../utils/ToolsAssets.cpp;/src/tree/build/Generated.cpp;/usr/"
        "x.cpp\n"
        "link\tengine_assets;$<LINK_ONLY:z>\n"
        "interface\tengine_assets\n"
        "target\tplatform_api\tINTERFACE_LIBRARY\n"
        "dir\t/src/tree/platform/api\n"
        "sources\t\n"
        "link\t\n"
        "interface\t\n");
    ASSERT_EQ(manifest.targets.size(), 2u);
    const layercheck::Target& resources = manifest.targets[0];
    EXPECT_EQ(resources.name, "game_framework_resources");
    EXPECT_EQ(resources.dir, "game/framework/resources");
    EXPECT_EQ(
        resources.sources,
        (std::vector<std::string>{"game/framework/resources/ResourceMgr.cpp",
                                  "game/framework/utils/ToolsAssets.cpp", "build/Generated.cpp"}));
    EXPECT_EQ(Shown(resources.links), (std::vector<std::string>{"engine_assets", "z!"}));
    EXPECT_EQ(manifest.targets[1].type, "INTERFACE_LIBRARY");
    // An empty sources field must give no sources, not one source with an empty name.
    EXPECT_TRUE(manifest.targets[1].sources.empty());
}

TEST(Manifest, MalformedInputNamesTheLine) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"target\ta\tEXECUTABLE\n", "line 1: the root must come first"},
        {"root\t/r\nlink\ta\n", "line 2: 'link' before the first target"},
        {"root\t/r\ntarget\ta\tEXECUTABLE\nlinks\tb\n", "line 3: unknown record 'links'"},
    };
    for (const auto& c : cases) {
        try {
            layercheck::ParseManifest(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& error) {
            // Looks for the text anywhere in the message, so wording around it may change, but the
            // line number and reason may not.
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << error.what();
        }
    }
}
