/*
 * Caches the cell's ColorItem, or null when the node, the child or the component is absent.
 */
#include "game/screens/palette/MyGridItemViewsHolder.h"

#include "engine/core/Node.h"
#include "game/screens/palette/ColorItem.h"

void MyGridItemViewsHolder::CollectViews() {
    engine::Node* child = node() ? node()->Find("Image_Color") : nullptr;
    colorItem = child ? child->GetComponent<ColorItem>() : nullptr;
}
