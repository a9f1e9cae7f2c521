#pragma once
// What the catalogue cell and the works cell share: the picture's thumbnail (its snapshot once
// painted, else its line art) in a rarity frame, with a badge, a plain, progress or completion
// decoration with its fill, and a spinner until the thumbnail has arrived. A tap runs the
// cell's own OnItemBtnClick.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

struct MainItemData;

class PictureCell : public engine::Component {
public:
    engine::ui::Button* m_ItemBtn = nullptr;
    engine::Node* m_LoadingTrans = nullptr;
    engine::ui::Image* m_ItemFram = nullptr;
    engine::ui::Image* m_ItemLevel = nullptr;
    engine::Node* m_ItemCommomState = nullptr;
    engine::Node* m_ItemProgressState = nullptr;
    engine::Node* m_ItemCompleteState = nullptr;
    engine::ui::Image* m_ItemProgressImage = nullptr;
    engine::ui::RawImage* m_ItemPicture = nullptr;
    MainItemData* m_Data = nullptr;

    // Binds the cell to a picture (again when the grid recycles it).
    virtual void OnInitItem(MainItemData* data);
    virtual void OnItemBtnClick() = 0;
    // The spinner's step: -1 degree about the viewing axis.
    void RotateLoading();
    bool loading() const;

    // The widgets are found by node name: "Loading", "Frame", "Badge", "CommonState",
    // "ProgressState", "CompleteState", "ProgressFill" and "Picture"; the button is the cell's.
    virtual void FindWidgets();

protected:
    void OnEnable() override;
    void OnDestroy() override;
    engine::Action TapHandler();

private:
    void OnPicture(std::shared_ptr<engine::Texture> texture);
    void StopLoading();
    void LoadPicture();
    std::string m_pendingUrl;
    int m_bindSerial = 0;
    bool m_found = false;
};
