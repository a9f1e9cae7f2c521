/*
 * Makes a works cell continue its picture once per binding. Binding clears the button before
 * adding the handler, so reused cells never stack handlers.
 */
#include "game/screens/mine/MinePanelItem.h"

#include "game/framework/events/EventManager.h"
#include "game/screens/main/PaintRootPort.h"

void MinePanelItem::OnInitItem(MainItemData* data) {
    FindWidgets();
    if (m_ItemBtn) {
        m_ItemBtn->RemoveAllOnClick();
        m_ItemBtn->AddOnClick(TapHandler());
    }
    PictureCell::OnInitItem(data);
}

void MinePanelItem::OnItemBtnClick() {
    if (!m_Data) {
        return;
    }
    PaintRootPort& scene = PaintRootPort::Current();
    // A picture still in the coloring scene is cleared before the continue event goes out.
    if (scene.CurrentItem()) {
        scene.Clear();
    }
    // One continue per binding: the viewer it opens refreshes the panel when it closes.
    if (m_ItemBtn) {
        m_ItemBtn->RemoveAllOnClick();
    }
    EventManager::OnContinueStart().BroadCastEvent(m_Data, GlobalEnum::PicSence::Mine);
}
