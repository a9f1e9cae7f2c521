#pragma once
// A list of pictures over a recycling grid view: binding a cell hands its picture to the
// PictureCell found on the cell's child node. The catalogue grid and the works grid are both
// this.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/GridView.h"

struct MainItemData;
class PictureCell;

class PictureGridAdapter : public engine::Component {
public:
    std::vector<std::shared_ptr<MainItemData>> Data;

    // Empties the list (the grid is set up anew).
    void Reset();
    // Appends the items and redraws.
    void OnDataRetrieved(const std::vector<std::shared_ptr<MainItemData>>& items);
    engine::ui::GridView* grid() const;

    // The picture cell of a grid cell, on one of its children (null when there is none).
    static PictureCell* CellItem(engine::Node* cell);

protected:
    void Awake() override;

private:
    void UpdateCellViewsHolder(int index, engine::Node* cell);
};
