#pragma once
// The picture viewer over show mode: continue, delete, download (save a photo), save the replay
// as a video (with its progress over the picture) and close, and after a finished picture the
// step to the next one. It announces a new ratio gear when the
// player's level has just reached the first gear.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"

struct MainItemData;

class PicShowPanelParam : public UIOpenParameterBase {
public:
    MainItemData* ItemData = nullptr;
    GlobalEnum::PicSence PicSence = GlobalEnum::PicSence::Main;
    std::shared_ptr<engine::Texture> CurShowTexture;  // the snapshot image
    MainItemData* CueGameItemData = nullptr;
};

class PicShowPanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Button* CloseBtn = nullptr;
    engine::ui::Button* ContinueBtn = nullptr;
    engine::ui::Button* DownloadBtn = nullptr;
    engine::ui::Button* DeleteBtn = nullptr;
    engine::ui::Button* VideoBtn = nullptr;
    engine::Node* ExportProgress = nullptr;
    engine::ui::Image* ExportProgressFill = nullptr;
    engine::ui::Text* ExportProgressText = nullptr;
    engine::ui::RawImage* PictureRawImage = nullptr;
    engine::ui::RawImage* SaveRawImage = nullptr;
    engine::Node* Image_Bg = nullptr;
    engine::Node* GearLifting = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    engine::ui::Text* NowRatioText = nullptr;
    engine::ui::Text* NextRatioText = nullptr;

    void Bind(const engine::ui::ViewBinder& view) override;
    // Follows a running replay export: its progress, and the video button off meanwhile.
    void Update() override;
};

class PicShowPanel : public UIBasePanel {
public:
    static inline const std::vector<std::string> ratioArr = {"1", "1.2", "1.4", "1.6", "30", "120"};
    static inline const std::vector<int> level = {4, 9, 13, 17, 29, 40};

    std::shared_ptr<PicShowPanelParam> m_Param;

    explicit PicShowPanel(UIOpenParam param = nullptr);

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    bool isOpen() const { return m_open; }
    bool gearLiftShown() const { return m_gearLift; }
    bool DownloadShown() const;
    bool DeleteShown() const;
    bool VideoShown() const;

    void OnCloseBtnClick();
    void OnContinueBtnClick();
    void OnDeleteBtnClick();
    void OnDownloadBtnClick();
    // Starts saving the replay as a video; nothing while one is being saved.
    void OnVideoBtnClick();
    void OnCloseGearLiftClick();

private:
    PicShowPanelCtrl* Ctrl() const;
    void CommonCloseStep(const PicShowPanelParam& param);
    void NextPictureStep(const PicShowPanelParam& param);
    void ContinueStep(const PicShowPanelParam& param);
    void ShowGearLift(bool shown);
    void AttachButtons(bool attach);

    bool m_open = false;
    bool m_gearLift = false;
};
