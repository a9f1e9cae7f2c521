/*
 * Shows the unfinished colours of a painting as a scrolling grid at the bottom of the screen and
 * keeps it in step with the painting. Init builds the bar, puts the grid adapter on it, subscribes
 * to the game's colour events and then fills the cells from the painting's groups. After that,
 * events and direct calls are passed on to the adapter through a Ref, and are dropped once the
 * adapter is gone. The subscriptions last until OnDestroy.
 */
#include "apps/colorgame/modes/PaintDevPalette.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/UI.h"
#include "game/coloring/scene/GroupInfo.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/events/EventManager.h"
#include "game/screens/palette/Palette.h"

namespace {

// The game screen's palette bar: a card along the bottom holding the scrolling grid of cells.
engine::Node* BuildBar(engine::Node* canvas) {
    using engine::ui::RectTransform;
    engine::Node* bar = engine::Node::Create("PaletteBar", canvas);
    RectTransform& barRect = RectTransform::Ensure(bar);
    barRect.SetAnchors({0, 0}, {1, 0});
    barRect.SetPivot({0.5f, 0});
    // The anchors already span the full width, so 0 adds nothing to it. With the pivot on the
    // bottom edge, the 300 units of height rise from the screen's edge.
    barRect.SetSizeDelta({0, 300});
    auto* card = bar->AddComponent<engine::ui::Image>();
    card->color = engine::Color{1.0f, 0.992f, 0.973f, 1.0f};
    card->cornerRadius = 60;

    engine::Node* strip = engine::Node::Create("ColorAdapter", bar);
    RectTransform& stripRect = RectTransform::Ensure(strip);
    stripRect.Stretch();
    stripRect.SetOffsetMin({30, 40});
    stripRect.SetOffsetMax({-30, -20});
    // The mask is on the viewport, so a completed colour's clone flies out over the picture.
    engine::Node* viewport = engine::Node::Create("Viewport", strip);
    RectTransform::Ensure(viewport).Stretch();
    viewport->AddComponent<engine::ui::RectMask>();
    engine::Node* content = engine::Node::Create("Content", viewport);
    RectTransform::Ensure(content);
    auto* scroll = strip->AddComponent<engine::ui::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->content = RectTransform::Of(content);
    scroll->viewport = RectTransform::Of(viewport);
    auto* grid = strip->AddComponent<engine::ui::GridView>();
    // At the 1440 reference width the strip is 1440 - 60 = 1380 wide, and seven cells of 190 take
    // 1330 of it. Wider cells or another column need that sum checked again.
    grid->columns = 7;
    grid->cellSize = {190, 200};
    grid->spacing = {0, 10};
    grid->padding = 20;
    // Returns the strip, not the bar, so that the adapter lands on the node with the ScrollRect
    // and GridView.
    return strip;
}

}  // namespace

// Call once per component: a second call would add another canvas and subscribe the handlers
// again.
void PaintDevPalette::Init(PaintRoot* paint) {
    m_paint = paint;
    node()->AddComponent<engine::ui::Canvas>()->sortingOrder = 10;
    auto* scaler = node()->AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = {1440, 2560};
    m_adapter = BuildBar(node())->AddComponent<ColorGridAdapter>();
    m_adapter->paintRoot = paint;

    EventManager::OnDoneColor().AddEventHandler(
        engine::Delegate<void(int, GroupInfo*)>::Bind<&PaintDevPalette::OnDone>(this));
    EventManager::OnNextColor().AddEventHandler(
        engine::Delegate<void(int)>::Bind<&PaintDevPalette::OnNext>(this));
    EventManager::OnSetSelectColorToggle().AddEventHandler(
        engine::Delegate<void(int)>::Bind<&PaintDevPalette::Select>(this));

    std::vector<GridItemModel> items;
    for (std::size_t i = 0; i < paint->paintGroup.size(); ++i) {
        GroupInfo* g = paint->paintGroup[i];
        if (g && g->drawnum < g->num) {
            // Keeps the index in paintGroup, not the position among the cells. If group 0 is
            // complete, the first cell carries 1, and Select looks colours up by that number.
            items.push_back({g, static_cast<int>(i)});
        }
    }
    m_adapter->ShowColors(std::move(items));
}

void PaintDevPalette::Select(int group) {
    if (ColorGridAdapter* a = m_adapter.Get(); a && a->IndexOfNum(group) >= 0) {
        a->SelectColor(group);
    }
}

bool PaintDevPalette::Claim(engine::Vector2 screen) {
    // Asks the whole UI under the point, so an element outside this bar would claim the touch too.
    return engine::ui::EventSystem::Current().Raycast(screen) != nullptr;
}

void PaintDevPalette::OnDone(int num, GroupInfo* group) {
    if (ColorGridAdapter* a = m_adapter.Get()) {
        a->DoneColor(num, group);
    }
}

void PaintDevPalette::OnNext(int num) {
    // The last colour stays: the authoring entry has no end of picture.
    if (ColorGridAdapter* a = m_adapter.Get()) {
        a->NextColor(num, true);
    }
}

void PaintDevPalette::OnDestroy() {
    // TryCurrent comes first because there may be no World left to ask. Each removal binds the
    // same method and object as in Init, so a handler added there needs its match here, or the
    // event would go on calling a destroyed component.
    if (engine::World::TryCurrent() && !engine::World::Current().tearingDown()) {
        EventManager::OnDoneColor().RemoveEventHandler(
            engine::Delegate<void(int, GroupInfo*)>::Bind<&PaintDevPalette::OnDone>(this));
        EventManager::OnNextColor().RemoveEventHandler(
            engine::Delegate<void(int)>::Bind<&PaintDevPalette::OnNext>(this));
        EventManager::OnSetSelectColorToggle().RemoveEventHandler(
            engine::Delegate<void(int)>::Bind<&PaintDevPalette::Select>(this));
    }
}
