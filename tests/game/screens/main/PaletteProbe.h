#pragma once
// What the game screen's palette shows: its entries, its cells, the one switched on and the
// fly-away clones, and a tap on a cell through the pointer events.

#include <vector>

#include "engine/input/Touch.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"
#include "game/screens/main/UiMainPanel.h"
#include "game/screens/palette/Palette.h"

namespace {

inline std::vector<int> PaletteNums(const UiMainPanel& panel) {
    std::vector<int> nums;
    for (const GridItemModel& e : panel.m_Ctrl->ColorAdapter->Data) {
        nums.push_back(e.num);
    }
    return nums;
}

// The cell bound to a palette position, or null when none is in view.
inline ColorItem* PaletteCell(const UiMainPanel& panel, int position) {
    MyGridItemViewsHolder* view = panel.m_Ctrl->ColorAdapter->GetViews(position);
    return view && view->ItemIndex == position && view->node()->activeInHierarchy()
               ? view->colorItem
               : nullptr;
}

// The position whose cell is switched on, or -1 when none is.
inline int SelectedPosition(const UiMainPanel& panel) {
    const int count = static_cast<int>(panel.m_Ctrl->ColorAdapter->Data.size());
    for (int position = 0; position < count; ++position) {
        ColorItem* cell = PaletteCell(panel, position);
        if (cell && cell->m_Toggle->isOn()) {
            return position;
        }
    }
    return -1;
}

// Fly-away clones still in the air.
inline std::size_t FlyAwayCount(const UiMainPanel& panel) {
    std::size_t n = 0;
    const engine::Node* home = panel.m_Ctrl->ColorAdapter->node();
    for (std::size_t i = 0; i < home->childCount(); ++i) {
        n += home->GetChild(i)->name() == "flyClone" ? 1 : 0;
    }
    return n;
}

// The centre of a cell's colour in screen pixels (origin bottom left).
inline engine::Vector2 CellCentreOnScreen(const ColorItem& cell) {
    engine::ui::UISystem::Current().LayoutAll();  // as the pointer events see it
    const engine::ui::Canvas* canvas = engine::ui::Canvas::RootOf(cell.node());
    const engine::Vector3 c = canvas->NodeToCanvas(cell.node()).MultiplyPoint3x4({0, 0, 0});
    const float s = canvas->scaleFactor();
    const engine::RenderSystem& rs = engine::RenderSystem::Current();
    return {c.x * s + 0.5f * static_cast<float>(rs.screenWidth()),
            c.y * s + 0.5f * static_cast<float>(rs.screenHeight())};
}

// A finger down and up on the cell.
inline void TapCell(const ColorItem& cell, double now) {
    static int finger = 100;
    const engine::Vector2 at = CellCentreOnScreen(cell);
    ++finger;
    for (engine::input::TouchPhase phase :
         {engine::input::TouchPhase::Began, engine::input::TouchPhase::Ended}) {
        engine::ui::EventSystem::Current().ProcessTouch(
            engine::input::Touch{finger, phase, at, now});
    }
}

}  // namespace
