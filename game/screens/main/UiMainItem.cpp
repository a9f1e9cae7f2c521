/*
 * Puts the "new" mark on a catalogue cell and turns a tap into a continue or a start event,
 * depending on whether the picture has any progress.
 */
#include "game/screens/main/UiMainItem.h"

#include "game/catalogue/MainItemData.h"
#include "game/framework/events/EventManager.h"

void UiMainItem::FindWidgets() {
    PictureCell::FindWidgets();
    if (!m_ItemUpdateIcon) {
        m_ItemUpdateIcon = node()->FindDeep("NewMark");
    }
}

void UiMainItem::OnInitItem(MainItemData* data) {
    PictureCell::OnInitItem(data);
    if (m_ItemUpdateIcon) {
        // A null item hides the mark too.
        m_ItemUpdateIcon->SetActive(data && data->IsNew());
    }
}

void UiMainItem::OnItemBtnClick() {
    if (!m_Data) {
        return;
    }
    if (m_Data->Prog() > 0.0f) {
        EventManager::OnContinueStart().BroadCastEvent(m_Data, GlobalEnum::PicSence::Main);
    } else {
        EventManager::OnGmameStart().BroadCastEvent(m_Data);
    }
}
