/*
 * Gives the inherited picture grid a new list, resetting the old one first, and finds works cells.
 */
#include "game/screens/mine/MinePanelGridAdapter.h"

#include "game/screens/mine/MinePanelItem.h"

void MinePanelGridAdapter::SetData(const std::vector<std::shared_ptr<MainItemData>>& items) {
    Reset();
    OnDataRetrieved(items);
}

MinePanelItem* MinePanelGridAdapter::ItemOf(engine::Node* cell) {
    return dynamic_cast<MinePanelItem*>(CellItem(cell));
}
