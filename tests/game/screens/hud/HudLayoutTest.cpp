// The reward HUD over the catalogue, both from their real templates on the 1440 x 2560 screen:
// nothing the HUD draws covers the catalogue header's title, subtitle or category chips.
#include <algorithm>
#include <string>

#include "game/screens/main/UiMainPanel.h"
#include "tests/game/screens/hud/HudFixture.h"
#include "tests/support/WidgetTap.h"

namespace {

using HudLayoutTest = hud_test::HudFixture;

using test_support::ScreenRect;
using test_support::ScreenRectOf;

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

engine::Node* Named(engine::Node* root, const std::string& name) {
    for (auto* rt : root->GetComponentsInChildren<engine::ui::RectTransform>(true)) {
        if (rt->node()->name() == name) {
            return rt->node();
        }
    }
    return nullptr;
}

// A left-aligned line of square glyphs: as wide as its characters at its size.
ScreenRect TextSpan(engine::Node* node) {
    ScreenRect box = ScreenRectOf(node);
    const auto* text = node->GetComponent<engine::ui::Text>();
    const std::string& s = text->text();
    const auto glyphs = std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
    });
    box.right = std::min(box.right, box.left + static_cast<float>(glyphs) * text->fontSize);
    return box;
}

TEST_F(HudLayoutTest, NothingOfTheHudCoversTheCatalogueHeader) {
    UiMainPanel* main = OpenView<UiMainPanel>();
    ASSERT_TRUE(main && main->viewLoaded());
    GameBtnPanel* hud = Open();
    EventManager::OnShowNotice().BroadCastEvent({{"画画的小熊", 48.17f}});  // the strip shows
    EventManager::OnBackMainPanel().BroadCastEvent();  // the catalogue, as the back button
    Frame();
    engine::ui::UISystem::Current().LayoutAll();

    engine::Node* catalogue = main->transform();
    const struct {
        const char* name;
        ScreenRect box;
    } header[] = {{"Title", TextSpan(Named(catalogue, "Title"))},
                  {"Subtitle", TextSpan(Named(catalogue, "Subtitle"))},
                  {"CategoryChips", ScreenRectOf(Named(catalogue, "CategoryChips"))}};
    int drawn = 0;
    for (auto* g : hud->transform()->GetComponentsInChildren<engine::ui::Graphic>()) {
        const auto* text = dynamic_cast<const engine::ui::Text*>(g);
        if (!g->node()->activeInHierarchy() || g->color.a <= 0.01f ||
            (text && text->text().empty())) {
            continue;
        }
        ++drawn;
        const ScreenRect box = ScreenRectOf(g->node());
        for (const auto& h : header) {
            EXPECT_FALSE(Overlap(box, h.box))
                << g->node()->name() << " of the HUD covers the catalogue's " << h.name << " ("
                << box.left << "," << box.bottom << " to " << box.right << "," << box.top << ")";
        }
    }
    EXPECT_GT(drawn, 10) << "the HUD is up";
}

}  // namespace
