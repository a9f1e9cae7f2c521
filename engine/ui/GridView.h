#pragma once
// A recycling grid over a vertical scroll view: fixed cell size, `columns` cells per row, and
// cells made only for the rows in view (plus one row of margin). Scrolling hands cells that
// leave the view to items coming in, rebinding them through the adapter's bind callback.
// Put it on the scroll view's node; cells go under the scroll view's content.

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace engine::ui {

class ScrollRect;

class GridView : public Component {
public:
    Vector2 cellSize{200.0f, 200.0f};
    Vector2 spacing{0.0f, 0.0f};
    float padding = 0.0f;  // around the grid
    int columns = 1;

    // The adapter: makes an empty cell under the content, and fills a cell for an item.
    Delegate<Node*(Node* content)> createCell;
    Delegate<void(int index, Node* cell)> bindCell;

    int itemCount() const { return m_itemCount; }
    // Resizes the content and rebinds the cells in view.
    void SetItemCount(int count);
    // Every item's data changed: rebind the cells in view.
    void NotifyDataSetChanged();
    // One item changed: rebind its cell if it is in view.
    void NotifyItemChanged(int index);
    // Scrolls so the item's row is at the top (as far as the content allows).
    void ScrollToItem(int index);
    // The cell showing the item, or null when it is not in view.
    Node* CellFor(int index) const;
    // Cells made so far, and bind calls made so far (for checking the recycling).
    std::size_t cellCount() const { return m_cells.size(); }
    std::size_t bindCount() const { return m_binds; }
    // Lays out the content and binds the cells for the current scroll position.
    void Refresh();

protected:
    void Start() override;
    void LateUpdate() override { Refresh(); }

private:
    ScrollRect* Scroll() const;
    void OnScrolled(Vector2 normalized);
    void Place(Node* cell, int index) const;
    float ContentHeight() const;
    float ViewHeight() const;

    int m_itemCount = 0;
    std::vector<Ref<Node>> m_cells;
    std::map<int, Ref<Node>> m_bound;  // item -> cell in view
    std::size_t m_binds = 0;
    bool m_dirtyAll = true;
    bool m_hooked = false;
};

}  // namespace engine::ui
