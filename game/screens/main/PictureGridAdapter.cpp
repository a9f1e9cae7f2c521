/*
 * Keeps a growing list of pictures and feeds it to the grid view on the same node. Awake hooks the
 * bind callback, a retrieved batch is appended and the grid told the new total, and the grid then
 * calls back with an index and a cell, which is filled from the list entry at that index.
 */
#include "game/screens/main/PictureGridAdapter.h"

#include "engine/core/Node.h"
#include "game/catalogue/MainItemData.h"
#include "game/screens/main/PictureCell.h"

PictureCell* PictureGridAdapter::CellItem(engine::Node* cell) {
    if (!cell) {
        return nullptr;
    }
    for (std::size_t i = 0; i < cell->childCount(); ++i) {
        if (auto* item = cell->GetChild(i)->GetComponent<PictureCell>()) {
            return item;
        }
    }
    return nullptr;
}

void PictureGridAdapter::Awake() {
    if (engine::ui::GridView* view = grid()) {
        view->bindCell = engine::Delegate<void(
            int, engine::Node*)>::Bind<&PictureGridAdapter::UpdateCellViewsHolder>(this);
    }
}

engine::ui::GridView* PictureGridAdapter::grid() const {
    return node()->GetComponent<engine::ui::GridView>();
}

void PictureGridAdapter::Reset() {
    Data.clear();
    if (engine::ui::GridView* view = grid()) {
        view->SetItemCount(0);
    }
}

void PictureGridAdapter::OnDataRetrieved(const std::vector<std::shared_ptr<MainItemData>>& items) {
    Data.insert(Data.end(), items.begin(), items.end());
    if (engine::ui::GridView* view = grid()) {
        view->SetItemCount(static_cast<int>(Data.size()));
        view->NotifyDataSetChanged();
    }
}

void PictureGridAdapter::UpdateCellViewsHolder(int index, engine::Node* cell) {
    PictureCell* item = CellItem(cell);
    // A cell without a PictureCell child, or an index outside Data, is left as it is. The item
    // gets a raw pointer; Data's shared_ptr keeps a share in the picture.
    if (item && index >= 0 && index < static_cast<int>(Data.size())) {
        item->OnInitItem(Data[static_cast<std::size_t>(index)].get());
    }
}
