#pragma once
// The works grid: the shown tab's pictures over a recycling grid view, one MinePanelItem per
// cell.

#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "game/screens/main/PictureGridAdapter.h"

class MinePanelItem;

class MinePanelGridAdapter : public PictureGridAdapter {
public:
    // The list replaced by `items`, redrawn.
    void SetData(const std::vector<std::shared_ptr<MainItemData>>& items);
    // The works cell of a grid cell (null when there is none).
    static MinePanelItem* ItemOf(engine::Node* cell);
};
