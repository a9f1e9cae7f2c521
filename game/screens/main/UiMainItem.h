#pragma once
// One catalogue cell: the picture's thumbnail (its snapshot once painted, else its line art)
// in a rarity frame, with a badge, a "new" mark, a progress ring or a completion mark, and a
// spinner until the thumbnail has arrived.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

struct MainItemData;

class UiMainItem : public engine::Component {
public:
    engine::ui::Button* m_ItemBtn = nullptr;
    engine::Node* m_LoadingTrans = nullptr;
    engine::ui::Image* m_ItemFram = nullptr;
    engine::ui::Image* m_ItemLevel = nullptr;
    engine::Node* m_ItemUpdateIcon = nullptr;
    engine::Node* m_ItemCommomState = nullptr;
    engine::Node* m_ItemProgressState = nullptr;
    engine::Node* m_ItemCompleteState = nullptr;
    engine::ui::Image* m_ItemProgressImage = nullptr;
    engine::ui::RawImage* m_ItemPicture = nullptr;
    MainItemData* m_Data = nullptr;

    // Binds the cell to a picture (again when the grid recycles it).
    void OnInitItem(MainItemData* data);
    void OnItemBtnClick();
    // The spinner's step: -1 degree about the viewing axis.
    void RotateLoading();
    bool loading() const;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void FindWidgets();
    void OnPicture(std::shared_ptr<engine::Texture> texture);
    void StopLoading();
    void LoadPicture();
    std::string m_pendingUrl;
    int m_bindSerial = 0;
    bool m_found = false;
};
