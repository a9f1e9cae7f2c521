/*
 * Finds a cell's UiMainItem by cast, null if it is another type.
 */
#include "game/screens/main/MainPanelGridAdapter.h"

#include "game/screens/main/UiMainItem.h"

MainGridItemViewsHolder MainGridItemViewsHolder::For(engine::Node* cell) {
    return {dynamic_cast<UiMainItem*>(PictureGridAdapter::CellItem(cell))};
}
