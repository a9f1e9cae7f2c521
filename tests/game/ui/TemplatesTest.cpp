#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "game/account/tips/Tips.h"
#include "tests/game/ui/PanelTestSupport.h"

namespace paneltest {
namespace {

void CollectKinds(const nlohmann::json& node, std::set<std::string>& kinds) {
    for (const auto& widget : node.value("widgets", nlohmann::json::array())) {
        kinds.insert(widget.value("kind", ""));
        if (widget.contains("cell")) {
            CollectKinds(widget["cell"], kinds);
        }
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) {
        CollectKinds(child, kinds);
    }
}

// Every view template in assets/ui reads, and builds and binds to its controller. A template
// of a panel library this test does not link (its kinds are unknown here) is only read; that
// library checks its own.
TEST(TemplatesTest, EveryTemplateLoadsAndBinds) {
    engine::World world;
    RegisterUiKinds();
    RegisterTipsKinds();
    PanelViewLoader::LoadPalette();
    const std::filesystem::path dir = std::filesystem::path(engine::ui::AssetsDirectory()) / "ui";
    bool any = false;
    engine::Node* parent = engine::Node::Create("parent");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json" || entry.path().stem() == "palette") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        any = true;
        std::shared_ptr<const engine::ui::ViewTemplate> view;
        ASSERT_NO_THROW(view = engine::ui::ViewTemplate::LoadFile(entry.path().string()));
        // The loader finds a panel's view by file name; other files are drafts and only read.
        const std::string stem = entry.path().stem().string();
        if (std::find(std::begin(UIConst::All), std::end(UIConst::All), stem) !=
            std::end(UIConst::All)) {
            EXPECT_EQ(view->name, stem);
        }
        EXPECT_EQ(view->root().value("name", ""), view->name);
        std::set<std::string> kinds;
        CollectKinds(view->root(), kinds);
        bool known = UIBasePanelCtrl::HasKind(view->controller);
        for (const std::string& kind : kinds) {
            known = known && engine::ui::ViewBuilder::HasKind(kind);
        }
        if (known) {
            EXPECT_NO_THROW(UIBasePanel::BuildView(*view, parent));
        }
    }
    EXPECT_TRUE(any);
}

}  // namespace
}  // namespace paneltest
