#pragma once
// The palette strip of the game screen as the main panel drives it: one entry per colour group
// still to paint, the selected cell, and the moves when a colour completes.

#include <vector>

#include "engine/core/Delegate.h"
#include "game/screens/main/PaintRootPort.h"

// One palette entry: the group and its index (the number shown is num + 1).
struct GridItemEntry {
    PaletteGroup groupInfo;
    int num = 0;
};

class MainPalette {
public:
    // Palette order.
    std::vector<GridItemEntry> Data;
    // The position whose toggle is on, or -1 when none is.
    int selectedPosition = -1;
    // The position the strip was last scrolled to.
    int scrolledTo = 0;
    // Redraw request for the strip's view (entries, fills, selection).
    engine::Action changed;
    // The completed colour was the last one: the picture is finished.
    engine::Action pictureFinished;

    // Fills the strip from the scene's groups and selects the first colour.
    void OnShowSelectColor();
    // Refreshes the entry of group `num`; a complete colour flies away (OnNextColor).
    void OnDoneColor(int num);
    // Removes the completed colour and selects the next one, or finishes the picture.
    void OnNextColor(int num);
    // Scrolls to and selects the colour of a long-pressed block.
    void OnSetSelectColorToggle(int curIndex);

    // The position of group `num`, or -1.
    int Find(int num) const;
    // Switches the cell at `position` on: selects its colour in the scene.
    void Select(int position);

private:
    void Changed() const;
};
