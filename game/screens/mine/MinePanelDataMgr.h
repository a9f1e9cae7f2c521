#pragma once
// The player's works: the catalogue's offered pictures split into finished and unfinished,
// collected anew each time the works panel shows them.

#include <memory>
#include <vector>

#include "game/catalogue/MainItemData.h"
#include "game/framework/core/SingletonData.h"

class MinePanelDataMgr : public SingletonData<MinePanelDataMgr> {
public:
    std::vector<std::shared_ptr<MainItemData>> m_CompleteItems;
    std::vector<std::shared_ptr<MainItemData>> m_UnfinishedItems;

    // Both lists from the catalogue's offered pictures, in catalogue order; pictures without
    // progress are in neither.
    void OnInitData();
};
