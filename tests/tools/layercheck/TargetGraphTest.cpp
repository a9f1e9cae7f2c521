/*
 * Builds small manifests by hand and checks what TargetGraph derives from them: which targets own
 * a file, which targets' headers a target may see, and which targets link each other in a circle.
 * The ownership and visibility tests share one sample manifest, so changing a target there can
 * alter the expected sets of both. The cycle test has its own manifest, because it needs links
 * that lead back.
 */
#include "tools/layercheck/TargetGraph.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using layercheck::LinkItem;
using layercheck::Target;

Target Make(const std::string& name, const std::string& type, const std::string& dir,
            std::vector<std::string> sources, std::vector<LinkItem> links = {},
            std::vector<LinkItem> interfaceLinks = {}) {
    // Filled by position, so the order here must match the member order of Target; links and
    // interfaceLinks have the same type, and swapping them would still compile.
    return {name, type, dir, std::move(sources), std::move(links), std::move(interfaceLinks)};
}

std::set<std::string> Names(const std::vector<const Target*>& targets) {
    // A set, so the tests don't depend on the order in which owners are returned.
    std::set<std::string> names;
    for (const Target* t : targets) {
        names.insert(t->name);
    }
    return names;
}

layercheck::Manifest SampleManifest() {
    layercheck::Manifest m;
    m.root = "/r";
    // The links differ on purpose: resources passes utils on in full but core as link-only, which
    // is what lets the visibility test tell a private link from a public one.
    m.targets = {
        Make("utils", "STATIC_LIBRARY", "game/framework/utils", {"game/framework/utils/Log.cpp"}),
        // Compiles a source of the folder next to its own.
        Make("resources", "STATIC_LIBRARY", "game/framework/resources",
             {"game/framework/resources/ResourceMgr.cpp", "game/framework/utils/ToolsAssets.cpp"},
             {{"utils", false}, {"core", false}}, {{"utils", false}, {"core", true}}),
        Make("core", "STATIC_LIBRARY", "engine/core", {"engine/core/World.cpp"}, {{"api", false}},
             {{"api", false}}),
        Make("api", "INTERFACE_LIBRARY", "platform/api", {}),
        // Two targets made in one folder.
        Make("pack_lib", "STATIC_LIBRARY", "tools/pack", {"tools/pack/Packer.cpp"}),
        Make("pack", "EXECUTABLE", "tools/pack", {"tools/pack/main.cpp"},
             {{"pack_lib", false}, {"resources", false}}),
        Make("bundle", "INTERFACE_LIBRARY", "game/framework", {}, {},
             {{"utils", false}, {"resources", false}}),
        // A test program and the header-only fixture other test programs link.
        Make("test_store", "EXECUTABLE", "tests/store", {"tests/store/StoreTest.cpp"}),
        Make("test_store_fixture", "INTERFACE_LIBRARY", "tests/store", {}, {}, {{"utils", false}}),
    };
    return m;
}

}  // namespace

TEST(TargetGraph, OwnersFollowSiblingSourcesThenTheDeepestFolder) {
    const layercheck::Manifest manifest = SampleManifest();
    const layercheck::TargetGraph graph(manifest);
    const struct {
        const char* file;
        std::set<std::string> owners;
    } cases[] = {
        {"game/framework/utils/Log.h", {"utils"}},
        {"game/framework/utils/ToolsAssets.h", {"resources"}},  // its .cpp is compiled there
        {"game/framework/utils/HeaderOnly.h", {"utils"}},
        {"game/framework/Readme.h", {"bundle"}},
        {"tools/pack/Packer.h", {"pack_lib"}},
        {"tools/pack/Shared.h", {"pack_lib", "pack"}},  // both compile sources in the folder
        {"tools/pack/detail/Deep.h", {"pack_lib", "pack"}},
        {"platform/api/Clock.h", {"api"}},
        {"tests/store/StoreFixture.h", {"test_store", "test_store_fixture"}},
        {"game/orphan/Orphan.h", {}},
    };
    // HeaderOnly.h has no source of the same name, so the folder decides and utils owns it,
    // although resources also compiles a file there. Deep.h goes up to tools/pack, the nearest
    // folder with targets. Orphan.h finds no target in its folder or above, which gives an empty
    // set and no error.
    for (const auto& c : cases) {
        EXPECT_EQ(Names(graph.OwnersOf(c.file)), c.owners) << c.file;
    }
}

TEST(TargetGraph, VisibleTargetsAreDirectLinksAndWhatThosePassOn) {
    const layercheck::Manifest manifest = SampleManifest();
    const layercheck::TargetGraph graph(manifest);
    const struct {
        const char* target;
        std::set<std::string> visible;
    } cases[] = {
        // core is only linked privately by resources: its headers are not passed on to pack.
        {"pack", {"pack", "pack_lib", "resources", "utils"}},
        {"resources", {"resources", "utils", "core", "api"}},
        {"bundle", {"bundle", "utils", "resources"}},
        {"api", {"api"}},
    };
    for (const auto& c : cases) {
        // For pack, the links give pack_lib and resources, and resources passes on utils; core
        // stops there because it is link-only. For resources itself core is a direct link, so core
        // and the api it passes on are both visible. Find's result is dereferenced unchecked, so
        // the names in the cases must exist in the sample.
        EXPECT_EQ(graph.Visible(*graph.Find(c.target)), c.visible) << c.target;
    }
}

TEST(TargetGraph, CyclesNameTheirMembersAndOneShortestWayRound) {
    layercheck::Manifest manifest;
    manifest.root = "/r";
    // The way from c back to a is a link-only interface link, and it still counts for cycles. d
    // links itself and a, but nothing leads back to d, so it forms a cycle alone; e merely points
    // into one and belongs to none.
    manifest.targets = {
        Make("a", "STATIC_LIBRARY", "a", {}, {{"b", false}}),
        Make("b", "STATIC_LIBRARY", "b", {}, {{"c", false}, {"a", false}}),
        Make("c", "STATIC_LIBRARY", "c", {}, {}, {{"a", true}}),
        Make("d", "STATIC_LIBRARY", "d", {}, {{"d", false}, {"a", false}}),
        Make("e", "EXECUTABLE", "e", {}, {{"a", false}}),
    };
    const layercheck::TargetGraph graph(manifest);
    const std::vector<layercheck::LinkCycle> cycles = graph.Cycles();
    ASSERT_EQ(cycles.size(), 2u);
    EXPECT_EQ(cycles[0].members, (std::vector<std::string>{"a", "b", "c"}));
    // The path repeats its start at the end. Here a, b, a wins over the longer a, b, c, a, so c is
    // a member without being on the path.
    EXPECT_EQ(cycles[0].path, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(cycles[1].members, (std::vector<std::string>{"d"}));
    EXPECT_EQ(cycles[1].path, (std::vector<std::string>{"d", "d"}));
}
