#pragma once
// One works cell: the shared picture cell; a tap continues the picture from the works panel.

#include "game/screens/main/PictureCell.h"

class MinePanelItem : public PictureCell {
public:
    // Also puts the tap handler back, since a tap takes it off until the cell is bound again.
    void OnInitItem(MainItemData* data) override;
    void OnItemBtnClick() override;
};
