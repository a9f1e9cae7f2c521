/*
 * Sorts the catalogue's m_AllDataNotDaily pictures by their current state into two lists that
 * share ownership with it. Both are emptied first, so repeated calls add no duplicates and a
 * completed picture changes lists.
 */
#include "game/screens/mine/MinePanelDataMgr.h"

#include "game/catalogue/UiMainDataMgr.h"

void MinePanelDataMgr::OnInitData() {
    m_CompleteItems.clear();
    m_UnfinishedItems.clear();
    for (const auto& item : UiMainDataMgr::Instance().m_AllDataNotDaily) {
        switch (item->State()) {
            case GlobalEnum::MainItemState::Complete:
                m_CompleteItems.push_back(item);
                break;
            case GlobalEnum::MainItemState::HasProgress:
                m_UnfinishedItems.push_back(item);
                break;
            default:
                break;
        }
    }
}
