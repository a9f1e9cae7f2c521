#include <gtest/gtest.h>

#include <filesystem>

#include "game/account/tips/Tips.h"
#include "tests/game/ui/PanelTestSupport.h"

namespace paneltest {
namespace {

// Every view template in assets/ui builds and binds to its controller.
TEST(TemplatesTest, EveryTemplateLoadsAndBinds) {
    engine::World world;
    RegisterUiKinds();
    RegisterTipsKinds();
    PanelViewLoader::LoadPalette();
    const std::filesystem::path dir = std::filesystem::path(engine::ui::AssetsDirectory()) / "ui";
    int seen = 0;
    engine::Node* parent = engine::Node::Create("parent");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json" || entry.path().stem() == "palette") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++seen;
        std::shared_ptr<const engine::ui::ViewTemplate> view;
        ASSERT_NO_THROW(view = engine::ui::ViewTemplate::LoadFile(entry.path().string()));
        EXPECT_EQ(view->name, entry.path().stem().string());
        EXPECT_EQ(view->root().value("name", ""), view->name);
        EXPECT_NO_THROW(UIBasePanel::BuildView(*view, parent));
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace paneltest
