#pragma once
// The catalogue grid of the game screen: the pictures over a recycling grid view, one
// UiMainItem per cell.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/GridView.h"

struct MainItemData;
class UiMainItem;

// One cell of the grid: its UiMainItem, found on the cell's child node.
struct MainGridItemViewsHolder {
    UiMainItem* MainItem = nullptr;
    static MainGridItemViewsHolder For(engine::Node* cell);
};

class MainPanelGridAdapter : public engine::Component {
public:
    std::vector<std::shared_ptr<MainItemData>> Data;

    // Empties the list (the grid is set up anew).
    void Reset();
    // Appends the items and redraws.
    void OnDataRetrieved(const std::vector<std::shared_ptr<MainItemData>>& items);
    engine::ui::GridView* grid() const;

protected:
    void Awake() override;

private:
    void UpdateCellViewsHolder(int index, engine::Node* cell);
};
