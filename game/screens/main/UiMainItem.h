#pragma once
// One catalogue cell: the shared picture cell with a "new" mark; a tap shows a painted picture
// or starts a fresh one.

#include "engine/core/Node.h"
#include "game/screens/main/PictureCell.h"

class UiMainItem : public PictureCell {
public:
    engine::Node* m_ItemUpdateIcon = nullptr;

    void OnInitItem(MainItemData* data) override;
    void OnItemBtnClick() override;
    void FindWidgets() override;
};
