// The reward HUD over the catalogue, both from their real templates on the 1440 x 2560 screen:
// nothing the HUD draws covers the catalogue header's title, subtitle or category chips.
#include <algorithm>
#include <string>

#include "game/screens/main/UiMainPanel.h"
#include "tests/game/screens/hud/HudFixture.h"

namespace {

using HudLayoutTest = hud_test::HudFixture;

// A widget's rectangle on the screen, y growing downward from the top.
struct ScreenBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Overlaps(const ScreenBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

ScreenBox BoxOf(engine::Node* node) {
    auto* rt = engine::ui::RectTransform::Of(node);
    const engine::Rect r = rt->rect();
    const engine::Matrix4x4 m = engine::ui::Canvas::RootOf(node)->NodeToCanvas(node);
    const engine::Vector3 a = m.MultiplyPoint3x4({r.x, r.y, 0});
    const engine::Vector3 b = m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0});
    // Canvas points have their origin at the screen's centre, y up.
    return {std::min(a.x, b.x) + 720.0f, 1280.0f - std::max(a.y, b.y), std::max(a.x, b.x) + 720.0f,
            1280.0f - std::min(a.y, b.y)};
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
ScreenBox TextSpan(engine::Node* node) {
    ScreenBox box = BoxOf(node);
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
        ScreenBox box;
    } header[] = {{"Title", TextSpan(Named(catalogue, "Title"))},
                  {"Subtitle", TextSpan(Named(catalogue, "Subtitle"))},
                  {"CategoryChips", BoxOf(Named(catalogue, "CategoryChips"))}};
    int drawn = 0;
    for (auto* g : hud->transform()->GetComponentsInChildren<engine::ui::Graphic>()) {
        const auto* text = dynamic_cast<const engine::ui::Text*>(g);
        if (!g->node()->activeInHierarchy() || g->color.a <= 0.01f ||
            (text && text->text().empty())) {
            continue;
        }
        ++drawn;
        const ScreenBox box = BoxOf(g->node());
        for (const auto& h : header) {
            EXPECT_FALSE(box.Overlaps(h.box))
                << g->node()->name() << " of the HUD covers the catalogue's " << h.name << " ("
                << box.left << "," << box.top << " to " << box.right << "," << box.bottom << ")";
        }
    }
    EXPECT_GT(drawn, 10) << "the HUD is up";
}

}  // namespace
