#pragma once
// The catalogue grid of the game screen: the pictures over a recycling grid view, one
// UiMainItem per cell.

#include "engine/core/Node.h"
#include "game/screens/main/PictureGridAdapter.h"

class UiMainItem;

// One cell of the grid: its UiMainItem, found on the cell's child node.
struct MainGridItemViewsHolder {
    UiMainItem* MainItem = nullptr;
    static MainGridItemViewsHolder For(engine::Node* cell);
};

class MainPanelGridAdapter : public PictureGridAdapter {};
