/*
 * Shows a long list through a few cells by binding just the items near the scroll position. Scroll
 * events, data changes and each LateUpdate lead to Refresh, which sizes the content, works out the
 * item range, frees cells outside it and gives them to items that lack one. m_bound maps items to
 * their cells, while m_cells remembers each cell made, so hidden ones can be found again. Setting
 * m_dirtyAll makes the next Refresh rebind everything in range.
 */
#include "engine/ui/GridView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

ScrollRect* GridView::Scroll() const {
    return GetComponent<ScrollRect>();
}

void GridView::Start() {
    Refresh();
}

void GridView::OnScrolled(Vector2) {
    Refresh();
}

float GridView::ViewHeight() const {
    // A view not laid out yet (its parent still unsized) has a negative height from its insets;
    // it shows the rows at the scroll position until it has a real size.
    ScrollRect* scroll = Scroll();
    return scroll ? std::max(0.0f, scroll->viewportSize().y) : 0.0f;
}

// Rows round up, so a part-filled last row takes full height. Seven items in 3 columns make (7 +
// 2) / 3 = 3 rows; with padding 10, cells 200 high and spacing 5 the height is 20 + 600 + 10 =
// 630.
float GridView::ContentHeight() const {
    const int cols = std::max(1, columns);
    const int rows = (m_itemCount + cols - 1) / cols;
    return rows == 0 ? 0.0f
                     : 2.0f * padding + static_cast<float>(rows) * cellSize.y +
                           static_cast<float>(rows - 1) * spacing.y;
}

void GridView::SetItemCount(int count) {
    m_itemCount = std::max(0, count);
    m_dirtyAll = true;
    // A shorter list must not leave the view past its end, showing nothing.
    if (ScrollRect* scroll = Scroll(); scroll && scroll->content.Get()) {
        const float maxY = std::max(0.0f, ContentHeight() - ViewHeight());
        const Vector2 pos = scroll->content->anchoredPosition();
        if (pos.y > maxY) {
            scroll->StopMovement();
            scroll->content->SetAnchoredPosition({pos.x, maxY});
        }
    }
    Refresh();
}

void GridView::NotifyDataSetChanged() {
    m_dirtyAll = true;
    Refresh();
}

// Items without a cell need nothing here, since they are bound afresh when they come into range.
void GridView::NotifyItemChanged(int index) {
    auto it = m_bound.find(index);
    if (it != m_bound.end() && it->second.Get() && bindCell) {
        bindCell(index, it->second.Get());
        ++m_binds;
    }
}

Node* GridView::CellFor(int index) const {
    auto it = m_bound.find(index);
    return it == m_bound.end() ? nullptr : it->second.Get();
}

// Anchors and pivot at the top left make the position an offset from the content's top left
// corner, with y negative going down. With 3 columns, 200 x 200 cells, spacing 10 and padding 20,
// item 5 is row 1, column 2, and lands at (440, -230).
void GridView::Place(Node* cell, int index) const {
    const int cols = std::max(1, columns);
    const int row = index / cols;
    const int col = index % cols;
    RectTransform& rt = RectTransform::Ensure(cell);
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta(cellSize);
    rt.SetAnchoredPosition({padding + static_cast<float>(col) * (cellSize.x + spacing.x),
                            -(padding + static_cast<float>(row) * (cellSize.y + spacing.y))});
}

void GridView::ScrollToItem(int index) {
    ScrollRect* scroll = Scroll();
    if (!scroll || !scroll->content.Get() || m_itemCount == 0) {
        return;
    }
    // The empty list has already returned, so the upper bound here is at least 0, as std::clamp
    // needs.
    index = std::clamp(index, 0, m_itemCount - 1);
    const int row = index / std::max(1, columns);
    const float maxY = std::max(0.0f, ContentHeight() - ViewHeight());
    // Padding is left out, so it stays visible above the row. The last rows stop at maxY and may
    // sit lower in the view.
    const float y = std::min(maxY, static_cast<float>(row) * (cellSize.y + spacing.y));
    scroll->StopMovement();
    scroll->SetContentPosition({scroll->content->anchoredPosition().x, y});
    // Binds the cells at once, so CellFor is up to date on return rather than after the next
    // LateUpdate.
    Refresh();
}

void GridView::Refresh() {
    ScrollRect* scroll = Scroll();
    if (!scroll || !scroll->content.Get()) {
        return;
    }
    // Refresh runs over and over, so the flag keeps the handler from being added more than once.
    if (!m_hooked) {
        scroll->AddOnValueChanged(Delegate<void(Vector2)>::Bind<&GridView::OnScrolled>(this));
        m_hooked = true;
    }
    RectTransform& content = *scroll->content;
    // The content hangs from the view's top edge and grows downwards.
    content.SetAnchors({0, 1}, {1, 1});
    // Being anchored to both sides, the content takes the view's width when its size delta x is 0,
    // and its anchored y grows as the list scrolls down.
    content.SetPivot({0.5f, 1});
    const Vector2 size = content.sizeDelta();
    if (size.y != ContentHeight() || size.x != 0.0f) {
        content.SetSizeDelta({0.0f, ContentHeight()});
    }
    const int cols = std::max(1, columns);
    const float rowStep = cellSize.y + spacing.y;
    const float scrolled = content.anchoredPosition().y;
    const float viewHeight = ViewHeight();
    // Rows 200 high without padding or spacing, scrolled to 450 in a view 600 high, give
    // floor(2.25) - 1 = 1 and ceil(5.25) = 6. Rows 2 to 5 are visible, with one spare on each
    // side.
    int firstRow = static_cast<int>(std::floor((scrolled - padding) / rowStep)) - 1;
    int lastRow = static_cast<int>(std::ceil((scrolled + viewHeight - padding) / rowStep));
    const int rows = (m_itemCount + cols - 1) / cols;
    firstRow = std::max(0, firstRow);
    lastRow = std::min(rows - 1, lastRow);
    const int first = firstRow * cols;
    // No rows gives -1, which releases every bound cell and skips the binding loop. Otherwise a
    // part-filled last row ends at the last item.
    const int last = rows == 0 ? -1 : std::min(m_itemCount - 1, lastRow * cols + cols - 1);

    // Cells of items that left the view (or all of them after a data change) go idle.
    std::vector<Node*> idle;
    for (auto it = m_bound.begin(); it != m_bound.end();) {
        Node* cell = it->second.Get();
        if (m_dirtyAll || it->first < first || it->first > last || !cell) {
            if (cell) {
                idle.push_back(cell);
            }
            it = m_bound.erase(it);
        } else {
            ++it;
        }
    }
    // Adds the cells hidden by earlier refreshes, which are in neither m_bound nor idle yet.
    // Without this they would stay hidden and new ones would be made instead.
    for (const Ref<Node>& ref : m_cells) {
        Node* cell = ref.Get();
        bool used = false;
        for (const auto& [index, bound] : m_bound) {
            used = used || bound.Get() == cell;
        }
        if (cell && !used && std::find(idle.begin(), idle.end(), cell) == idle.end()) {
            idle.push_back(cell);
        }
    }
    m_dirtyAll = false;
    for (int index = first; index <= last; ++index) {
        if (m_bound.count(index)) {
            continue;
        }
        Node* cell = nullptr;
        if (!idle.empty()) {
            cell = idle.back();
            idle.pop_back();
        } else if (createCell) {
            cell = createCell(content.node());
            if (!cell) {
                break;
            }
            m_cells.emplace_back(cell);
        } else {
            break;
        }
        cell->SetActive(true);
        Place(cell, index);
        // Recorded before the callback, so CellFor already finds the cell from inside bindCell.
        m_bound[index] = cell;
        if (bindCell) {
            bindCell(index, cell);
        }
        ++m_binds;
    }
    // Leftover cells are hidden and kept in m_cells for later reuse.
    for (Node* cell : idle) {
        cell->SetActive(false);
    }
}

}  // namespace engine::ui
