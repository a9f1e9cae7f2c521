#pragma once
// One cell view of the palette grid: the cell's node and the ColorItem on its child
// "Image_Color", with the position the grid last bound it to.

#include "engine/core/Component.h"

class ColorItem;

class MyGridItemViewsHolder : public engine::Component {
public:
    // Finds the ColorItem on the child "Image_Color".
    void CollectViews();

    ColorItem* colorItem = nullptr;
    int ItemIndex = -1;
};
