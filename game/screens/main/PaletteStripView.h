#pragma once
// The palette strip's view: one round cell per palette entry (colour, number, a fill that grows
// as the colour is painted), the selected cell full size and the others smaller. Cells are
// copies of the hidden "CellTemplate" child; a tap on a cell selects its colour.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MainPalette;

class PaletteStripView : public engine::Component {
public:
    float cellStep = 210.0f;  // distance between two cell centres

    void SetPalette(MainPalette* palette);
    // Rebuilds the cells from the palette.
    void Refresh();
    std::size_t cellCount() const { return m_cells.size(); }
    engine::Node* Cell(std::size_t position) const;
    // Destroys the fly-away copies still in the air (leaving the picture).
    void ClearFlyAways();
    std::size_t flyAwayCount() const;

private:
    void OnCellClick(int position);
    engine::Node* Content();

    MainPalette* m_palette = nullptr;
    std::vector<engine::Ref<engine::Node>> m_cells;
    std::vector<engine::Ref<engine::Node>> m_flyAways;
    std::vector<int> m_shownNums;  // the palette's group indices as last drawn
};
