/*
 * Runs the viewer from opening to the step after it. OnOpen stores the parameter, attaches the
 * buttons, picks which of them suit the picture's state, may raise the gear announcement and hands
 * the textures over. The close, continue and delete handlers each keep their own hold on the
 * parameter, close the panel and only then run the shared steps, which broadcast what comes next.
 * m_open ties the two ends together: Close detaches the buttons and announces the refresh only
 * after an OnOpen that got its data.
 */
#include "game/screens/main/PicShowPanel.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/catalogue/MainItemData.h"
#include "game/catalogue/UiMainDataMgr.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PendingSaves.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/main/MainScreenKinds.h"
#include "game/screens/main/PanelButtons.h"
#include "game/screens/main/PicShowPictures.h"
#include "game/screens/main/ReplayExport.h"
#include "game/screens/main/ShowMode.h"
#include "game/screens/main/UiMainPanel.h"
#include "game/ui/UIConst.h"

namespace {

void Show(engine::ui::Button* button, bool shown) {
    if (button) {
        button->node()->SetActive(shown);
    }
}

bool Shown(const engine::ui::Button* button) {
    return button && button->node()->activeSelf();
}

}  // namespace

PicShowPanel::PicShowPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::PicShowPanel), std::move(param)) {
    RegisterMainScreenKinds();
}

PicShowPanelCtrl* PicShowPanel::Ctrl() const {
    // Null when there is no controller or it is of another type, so callers test the result.
    return dynamic_cast<PicShowPanelCtrl*>(mCtrlBase.Get());
}

void PicShowPanel::AttachButtons(bool attach) {
    PicShowPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // Detaching passes newly bound actions, so it depends on two binds of the same method and
    // object comparing equal.
    AttachPanelButtons(
        {
            {ctrl->CloseBtn, engine::Action::Bind<&PicShowPanel::OnCloseBtnClick>(this)},
            {ctrl->ContinueBtn, engine::Action::Bind<&PicShowPanel::OnContinueBtnClick>(this)},
            {ctrl->DeleteBtn, engine::Action::Bind<&PicShowPanel::OnDeleteBtnClick>(this)},
            {ctrl->DownloadBtn, engine::Action::Bind<&PicShowPanel::OnDownloadBtnClick>(this)},
            {ctrl->VideoBtn, engine::Action::Bind<&PicShowPanel::OnVideoBtnClick>(this)},
            {ctrl->closeBtn, engine::Action::Bind<&PicShowPanel::OnCloseGearLiftClick>(this)},
        },
        attach);
}

void PicShowPanel::OnOpen(UIOpenParam openParam) {
    UIBasePanel::OnOpen(openParam);
    std::shared_ptr<PicShowPanelParam> param = ParamAs<PicShowPanelParam>(openParam);
    PicShowPanelCtrl* ctrl = Ctrl();
    // Leaves before m_open is set and before the buttons are attached, so there is nothing for
    // Close to undo.
    if (!ctrl || !param || !param->ItemData) {
        return;
    }
    m_Param = std::move(param);
    m_open = true;
    AttachButtons(true);

    const GlobalEnum::MainItemState state = m_Param->ItemData->State();
    // A partly painted picture offers delete and a complete one offers download; in any other
    // state both buttons keep the visibility they had.
    if (state == GlobalEnum::MainItemState::HasProgress) {
        Show(ctrl->DownloadBtn, false);
        Show(ctrl->DeleteBtn, true);
    } else if (state == GlobalEnum::MainItemState::Complete) {
        Show(ctrl->DownloadBtn, true);
        Show(ctrl->DeleteBtn, false);
    }
    // Coming from the game, download is offered whatever the state, next to delete if that is
    // showing.
    if (m_Param->PicSence == GlobalEnum::PicSence::Game) {
        Show(ctrl->DownloadBtn, true);
    }
    // The video goes where the photo goes, next to its button.
    Show(ctrl->VideoBtn, Shown(ctrl->DownloadBtn));
    // Called directly so the video button and the export bar are right from the moment the panel
    // opens.
    ctrl->Update();

    GameScreenSeams::Current().PlayMusicClip("Audio/Clearance");
    const int finished = PlayerDataMgr::Instance().TotalFinishNum();
    Tools::Debug(GlobalEnum::DebugColor::Normal, "当前多少张:" + Tools::ObjToStr(finished));
    const TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
    const int userLevel = tasks.GetUserLevel(finished);
    ShowGearLift(false);
    // Needs both conditions: the level equals the first entry, 4, and the task data's own check,
    // asked about the level below, agrees.
    if (userLevel == level[0] && tasks.GetIsShowPanel(userLevel - 1, finished)) {
        ShowGearLift(true);
        const int id = StoreBackend::Prefs().GetInt("CurrentRatioID");
        const int count = static_cast<int>(ratioArr.size());
        // The index is clamped, so the step after the last gear repeats it: with six entries, id 0
        // gives 1% and 1.2%, while id 5 gives 120% on both labels.
        auto ratio = [count](int i) {
            return ratioArr[static_cast<std::size_t>(std::clamp(i, 0, count - 1))] + "%";
        };
        ctrl->NowRatioText->SetText(ratio(id));
        ctrl->NextRatioText->SetText(ratio(id + 1));
    }
    ShowPictures(*ctrl, *m_Param);
}

// The picture's background and the announcement take turns, one hidden exactly while the other
// shows. The flag is set even without a controller.
void PicShowPanel::ShowGearLift(bool shown) {
    m_gearLift = shown;
    if (PicShowPanelCtrl* ctrl = Ctrl()) {
        ctrl->Image_Bg->SetActive(!shown);
        ctrl->GearLifting->SetActive(shown);
    }
}

void PicShowPanel::Close(engine::Action callBack) {
    const bool wasOpen = m_open;
    // Cleared before the base close and the broadcast, so a nested Close from either finds the
    // panel already closed and skips the steps below. A panel that was not open still runs the
    // base close with its callback.
    m_open = false;
    UIBasePanel::Close(std::move(callBack));
    if (!wasOpen) {
        return;
    }
    EventManager::OnRefreshSelectPanel().BroadCastEvent();
    AttachButtons(false);
}

void PicShowPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    CloseBtn = view.Require<engine::ui::Button>("CloseBtn");
    ContinueBtn = view.Require<engine::ui::Button>("ContinueBtn");
    DownloadBtn = view.Require<engine::ui::Button>("DownloadBtn");
    DeleteBtn = view.Require<engine::ui::Button>("DeleteBtn");
    PictureRawImage = view.Require<engine::ui::RawImage>("PictureRawImage");
    SaveRawImage = view.Require<engine::ui::RawImage>("SaveRawImage");
    Image_Bg = view.RequireNode("Image_Bg");
    GearLifting = view.RequireNode("GearLifting");
    VideoBtn = view.Require<engine::ui::Button>("VideoBtn");
    ExportProgress = view.RequireNode("ExportProgress");
    ExportProgressFill = view.Require<engine::ui::Image>("ExportProgressFill");
    ExportProgressText = view.Require<engine::ui::Text>("ExportProgressText");
    // Not the same button as CloseBtn above; the names differ only in case. This one dismisses the
    // gear announcement, while the other leaves the viewer.
    closeBtn = view.Require<engine::ui::Button>("closeBtn");
    NowRatioText = view.Require<engine::ui::Text>("NowRatioText");
    NextRatioText = view.Require<engine::ui::Text>("NextRatioText");
}

void PicShowPanelCtrl::Update() {
    const ReplayExport* exporting = ReplayExport::Existing();
    // A null exporter counts as no export running, so the bar is hidden and the video button stays
    // usable.
    const bool running = exporting && exporting->running();
    if (VideoBtn) {
        VideoBtn->SetInteractable(!running);
    }
    // Set only when the state flips, so repeated updates leave the node alone.
    if (ExportProgress && ExportProgress->activeSelf() != running) {
        ExportProgress->SetActive(running);
    }
    if (running) {
        const float done = exporting->progress();
        ExportProgressFill->SetFillAmount(done);
        // The percentage is cut, not rounded: 0.999 reads as 99%.
        ExportProgressText->SetText("正在保存视频 " + std::to_string(static_cast<int>(done * 100)) +
                                    "%");
    }
}

bool PicShowPanel::DownloadShown() const {
    return Ctrl() && Shown(Ctrl()->DownloadBtn);
}

bool PicShowPanel::VideoShown() const {
    return Ctrl() && Shown(Ctrl()->VideoBtn);
}

bool PicShowPanel::DeleteShown() const {
    return Ctrl() && Shown(Ctrl()->DeleteBtn);
}

// Acts only for a viewer opened with the Mine scene while the main panel is on a level. It passes
// on CueGameItemData, not the picture that was being viewed.
void PicShowPanel::CommonCloseStep(const PicShowPanelParam& param) {
    UiMainPanel* main = UiMainPanel::Opened();
    if (param.PicSence == GlobalEnum::PicSence::Mine && main &&
        main->MainState() == GlobalEnum::MainState::OnLevel) {
        EventManager::OnBackGame().BroadCastEvent(param.CueGameItemData);
    }
}

void PicShowPanel::NextPictureStep(const PicShowPanelParam& param) {
    // Clearing comes before the scene check, so show mode is cleared for viewers opened outside
    // the game too.
    ShowMode::Current().ClearScene();
    if (param.PicSence != GlobalEnum::PicSence::Game) {
        return;
    }
    const std::vector<UiMainDataMgr::Item> list =
        UiMainDataMgr::Instance().OnGetUnCompleteItemList();
    if (list.empty()) {
        Tools::Debug(GlobalEnum::DebugColor::Normal, "List为空");
        return;
    }
    // Offers the last entry of the list; the local list keeps its pointer held until the broadcast
    // returns.
    EventManager::OnNextGame().BroadCastEvent(list.back().get());
    Tools::Debug(GlobalEnum::DebugColor::Normal, "List不为空");
}

// Does nothing for a viewer opened from the game, not even clearing show mode. Otherwise the scene
// is cleared before the start event goes out, and the Mine panel is closed last.
void PicShowPanel::ContinueStep(const PicShowPanelParam& param) {
    if (param.PicSence == GlobalEnum::PicSence::Game) {
        return;
    }
    ShowMode::Current().ClearScene();
    EventManager::OnGmameStart().BroadCastEvent(param.ItemData);
    GameScreenSeams::Current().CloseMinePanel();
}

void PicShowPanel::OnCloseBtnClick() {
    const auto param = m_Param;  // the steps below may reopen the viewer
    Close();
    CommonCloseStep(*param);
    NextPictureStep(*param);
    EventManager::OnScheduleFinish().BroadCastEvent();
    EventManager::OnSetSchedule().BroadCastEvent();
}

void PicShowPanel::OnContinueBtnClick() {
    const auto param = m_Param;
    Close();
    CommonCloseStep(*param);
    // A picture in neither of these states gets only the common step and the two schedule events.
    const GlobalEnum::MainItemState state = param->ItemData->State();
    if (state == GlobalEnum::MainItemState::HasProgress) {
        ContinueStep(*param);
    } else if (state == GlobalEnum::MainItemState::Complete) {
        NextPictureStep(*param);
    }
    EventManager::OnScheduleFinish().BroadCastEvent();
    EventManager::OnSetSchedule().BroadCastEvent();
}

void PicShowPanel::OnDeleteBtnClick() {
    const auto param = m_Param;
    MainItemData* item = param->ItemData;
    // Without progress there is nothing to delete, and the viewer stays open.
    if (item->Prog() <= 0.0f) {
        return;
    }
    item->ClearData();
    // A snapshot still waiting for disk space must not bring the painting back later.
    PendingSaves::Current().Forget(item->localSave());
    Tools::FileDelete(item->localSave());
    Close();
    CommonCloseStep(*param);
    NextPictureStep(*param);
}

void PicShowPanel::OnDownloadBtnClick() {
    GameScreenSeams::Current().Report("click_all", "download ");
    ShowMode::Current().LoadSaveImageOK();
}

void PicShowPanel::OnVideoBtnClick() {
    // Repeats the controller's rule, so a call that does not come through the disabled button
    // cannot start a second export either.
    if (!m_Param || (ReplayExport::Existing() && ReplayExport::Existing()->running())) {
        return;
    }
    ReplayExport::Current().Export(m_Param->ItemData);
    if (PicShowPanelCtrl* ctrl = Ctrl()) {
        // Run at once so the button is disabled and the bar appears without waiting for the next
        // regular update.
        ctrl->Update();
    }
}

void PicShowPanel::OnCloseGearLiftClick() {
    ShowGearLift(false);
}
