#pragma once
// The palette of the painting screen: one cell per colour group still to paint, over the
// recycling grid view. A cell shows its colour, its number and a fill of the painted share,
// selects its colour when switched on and flies away when its colour is complete.
// May use: the picture scene, engine/ui, engine/tween and the framework.

#include "game/screens/palette/ColorGridAdapter.h"
#include "game/screens/palette/ColorItem.h"
#include "game/screens/palette/GridItemModel.h"
#include "game/screens/palette/MyGridItemViewsHolder.h"
