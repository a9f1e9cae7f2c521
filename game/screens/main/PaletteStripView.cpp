/*
 * Keeps a row of cell nodes in step with the palette's Data. SetPalette hooks Refresh to the
 * palette's change action, and a tap goes through Select and then Refresh, so the strip is always
 * drawn by one pass that reads the palette afresh. That pass compares the numbers drawn last time
 * with the current ones to launch copies of departed cells, then trims or grows the cell list,
 * scrolls the content and repaints. Cells belong to positions, not colours, which is why a
 * departing look must be copied before the repaint.
 */
#include "game/screens/main/PaletteStripView.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewTemplate.h"
#include "game/screens/main/MainPalette.h"
#include "game/screens/main/PaletteFlyAway.h"

namespace {

// Gives null both when the node is missing and when it lacks the component, so one check at the
// caller covers both.
template <typename T>
T* Widget(engine::Node* root, const char* name) {
    engine::Node* node = root->FindDeep(name);
    return node ? node->GetComponent<T>() : nullptr;
}

// The clone starts from the template; it takes the completed cell's colour, number and fill.
void CopyLook(engine::Node* from, engine::Node* to) {
    for (const char* name : {"Image_Color", "Progress", "Ring"}) {
        auto* a = Widget<engine::ui::Image>(from, name);
        auto* b = Widget<engine::ui::Image>(to, name);
        if (a && b) {
            b->color = a->color;
            b->SetFillAmount(a->fillAmount());
            b->node()->SetActive(a->node()->activeSelf());
        }
    }
    auto* a = Widget<engine::ui::Text>(from, "Num");
    auto* b = Widget<engine::ui::Text>(to, "Num");
    if (a && b) {
        b->SetText(a->text());
    }
    if (auto* ra = from->GetComponent<engine::ui::RectTransform>()) {
        if (auto* rb = to->GetComponent<engine::ui::RectTransform>()) {
            rb->SetAnchoredPosition(ra->anchoredPosition());
        }
    }
}

}  // namespace

void PaletteStripView::SetPalette(MainPalette* palette) {
    m_palette = palette;
    // With a null palette the Refresh below returns at once and the cells already built stay as
    // they are.
    if (m_palette) {
        m_palette->changed = engine::Action::Bind<&PaletteStripView::Refresh>(this);
    }
    Refresh();
}

engine::Node* PaletteStripView::Content() {
    engine::Node* content = node()->FindDeep("Content");
    return content ? content : node();
}

engine::Node* PaletteStripView::Cell(std::size_t position) const {
    return position < m_cells.size() ? m_cells[position].Get() : nullptr;
}

void PaletteStripView::Refresh() {
    engine::Node* prototype = node()->FindDeep("CellTemplate");
    if (!prototype || !m_palette) {
        return;
    }
    engine::Node* content = Content();
    const std::size_t count = m_palette->Data.size();
    // A colour that left the strip flies away from where its cell stood.
    for (std::size_t i = 0; i < m_shownNums.size() && i < m_cells.size(); ++i) {
        // A negative Find means the number is no longer in the palette. This must run before
        // m_shownNums is rebuilt and the cells are repainted, because here both still describe the
        // previous draw.
        if (m_palette->Find(m_shownNums[i]) < 0 && m_cells[i].Get()) {
            engine::Node* clone = engine::ui::ViewBuilder::Instantiate(m_cells[i].Get(), content);
            clone->SetName("FlyAway");
            clone->SetLocalScale(m_cells[i]->localScale());
            clone->SetActive(true);
            CopyLook(m_cells[i].Get(), clone);
            // Added after CopyLook has placed the clone, because the component's Start takes the
            // anchored position it finds as the base of the rise.
            clone->AddComponent<PaletteFlyAway>();
            m_flyAways.emplace_back(clone);
        }
    }
    m_shownNums.clear();
    for (const GridItemEntry& entry : m_palette->Data) {
        m_shownNums.push_back(entry.num);
    }
    // Surplus cells go from the back, so the remaining ones keep the positions captured by their
    // click handlers.
    while (m_cells.size() > count) {
        engine::Node::Destroy(m_cells.back().Get());
        m_cells.pop_back();
    }
    while (m_cells.size() < count) {
        engine::Node* cell = engine::ui::ViewBuilder::Instantiate(prototype, content);
        cell->SetName("Cell" + std::to_string(m_cells.size()));
        // Captured by value; it stays right for the cell's whole life because cells are added and
        // removed only at the end of the list.
        const int position = static_cast<int>(m_cells.size());
        if (auto* button = cell->GetComponent<engine::ui::Button>()) {
            button->AddOnClick(
                engine::Action::Keyed(cell, [this, position] { OnCellClick(position); }));
        }
        m_cells.emplace_back(cell);
    }
    // Keep the selected (or scrolled-to) cell in view.
    auto* contentRect = content->GetComponent<engine::ui::RectTransform>();
    auto* viewRect = node()->GetComponent<engine::ui::RectTransform>();
    const float viewWidth = viewRect ? viewRect->rect().width : 1200.0f;
    const int focus =
        m_palette->selectedPosition >= 0 ? m_palette->selectedPosition : m_palette->scrolledTo;
    const float total = cellStep * static_cast<float>(count);
    // Centres the focused cell, then limits the shift to the content. With 10 cells 210 apart in a
    // view 1200 wide, focus 5 gives 1155 - 600 = 555, under the limit of 900, while focus 0 gives
    // 105 - 600 = -495, raised to 0. When the content is narrower than the view the limit itself
    // is 0 and nothing scrolls.
    float offset = std::clamp(cellStep * (static_cast<float>(focus) + 0.5f) - viewWidth / 2.0f,
                              0.0f, std::max(0.0f, total - viewWidth));
    if (contentRect) {
        contentRect->SetAnchoredPosition({-offset, 0.0f});
    }
    for (std::size_t i = 0; i < count; ++i) {
        engine::Node* cell = m_cells[i].Get();
        if (!cell) {
            continue;
        }
        cell->SetActive(true);
        const GridItemEntry& entry = m_palette->Data[i];
        if (auto* rect = cell->GetComponent<engine::ui::RectTransform>()) {
            rect->SetAnchoredPosition({cellStep * (static_cast<float>(i) + 0.5f), 0.0f});
        }
        const bool selected = static_cast<int>(i) == m_palette->selectedPosition;
        const float scale = selected ? 1.0f : 0.8f;
        cell->SetLocalScale({scale, scale, 1.0f});
        const PictureColor& c = entry.groupInfo.color;
        if (auto* bg = Widget<engine::ui::Image>(cell, "Image_Color")) {
            bg->color = engine::Color{c.r, c.g, c.b, 1.0f};
        }
        if (auto* fill = Widget<engine::ui::Image>(cell, "Progress")) {
            const PaletteGroup& g = entry.groupInfo;
            // A group whose num is 0 gets an empty fill instead of a division by zero; 3 drawn of
            // 12 gives 0.25.
            fill->SetFillAmount(
                g.num > 0 ? static_cast<float>(g.drawnum) / static_cast<float>(g.num) : 0.0f);
        }
        if (auto* num = Widget<engine::ui::Text>(cell, "Num")) {
            // The label is one above the stored number, so num 0 reads as 1.
            num->SetText(std::to_string(entry.num + 1));
            num->color = engine::Color::White();
        }
        if (engine::Node* ring = cell->FindDeep("Ring")) {
            ring->SetActive(selected);
        }
    }
}

void PaletteStripView::ClearFlyAways() {
    for (const engine::Ref<engine::Node>& clone : m_flyAways) {
        // Tested first because a clone may already have destroyed itself at the end of its flight.
        if (clone) {
            engine::Node::Destroy(clone.Get());
        }
    }
    m_flyAways.clear();
}

std::size_t PaletteStripView::flyAwayCount() const {
    std::size_t n = 0;
    for (const engine::Ref<engine::Node>& clone : m_flyAways) {
        // Entries stay listed after their clone is gone, so each Ref is tested instead of taking
        // the list's size.
        n += clone ? 1 : 0;
    }
    return n;
}

void PaletteStripView::OnCellClick(int position) {
    if (!m_palette) {
        return;
    }
    m_palette->Select(position);
    Refresh();
}
