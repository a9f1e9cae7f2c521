/*
 * Runs the game screen from opening to show mode, mostly by reacting to events. OnOpen finds the
 * controller, subscribes the handlers and loads a first picture; later starts arrive as events and
 * go to the paint port or to show mode. The loading panel's closing brings up the level view and
 * starts the bubbles. A finished picture sets two timers, one clearing the scene and a later one
 * raising the continue event. Going back to the catalogue, finishing a picture and closing the
 * panel each stop the bubbles and save the paint counter.
 */
#include "game/screens/main/UiMainPanel.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/catalogue/PictureCategory.h"
#include "game/catalogue/UiMainDataMgr.h"
#include "game/framework/config/GameConfig.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/persistence/OnlyOnce.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/screens/main/Bubble.h"
#include "game/screens/main/CategoryChips.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/main/MainPanelGridAdapter.h"
#include "game/screens/main/MainScreenKinds.h"
#include "game/screens/main/PaintRootPort.h"
#include "game/screens/main/PanelButtons.h"
#include "game/screens/main/PopUpOrder.h"
#include "game/screens/main/ShowMode.h"
#include "game/screens/palette/ColorGridAdapter.h"
#include "game/ui/UIConst.h"

namespace {

void Log(GlobalEnum::DebugColor colour, const std::string& text) {
    Tools::Debug(colour, text);
}

void Report(const std::string& event, const std::string& value = "") {
    GameScreenSeams::Current().Report(event, value);
}

// The remote configuration's "completeTemplateNum", or its default before the configuration
// has arrived.
int CompleteTemplateNum() {
    CWebRequest* web = CWebRequest::Instance();
    // A missing request object and a missing configuration both fall back to the value a fresh
    // configJson carries, so callers get a number at any time.
    return web && web->Config ? web->Config->completeTemplateNum : configJson{}.completeTemplateNum;
}

// The automatic run's packet waits a frame, so the run's last step has left the screen first.
engine::Routine OpenRedPacketNextFrame(GlobalEnum::AdsType kind, std::string title) {
    co_await engine::WaitFrame{};
    GameScreenSeams::Current().OpenRedPacket(kind, title);
}

}  // namespace

// Hands out a reference to the id kept by UiMainDataMgr, so assigning to cid() changes that shared
// value and it outlives the panel.
int& UiMainPanel::cid() {
    return UiMainDataMgr::MainPanelCid();
}

namespace {
// Held as a service of the World, so each World has its own open panel instead of sharing one
// global pointer.
struct OpenedSlot {
    UiMainPanel* panel = nullptr;
};
}  // namespace

UiMainPanel* UiMainPanel::Opened() {
    return engine::World::Current().Service<OpenedSlot>().panel;
}

UiMainPanel::UiMainPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::UiMainPanel), std::move(param)) {
    RegisterMainScreenKinds();
}

// The timer tasks carry a raw pointer to this panel and would fire into a dead object if they
// stayed queued. The World is only looked up, since it may already be gone, and the slot is
// cleared only if it still names this panel, so a newer one stays registered.
UiMainPanel::~UiMainPanel() {
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::Action::Bind<&UiMainPanel::Auto>(this));
        timers->RemoveTask(engine::Action::Bind<&UiMainPanel::ClearPaintRoot>(this));
        timers->RemoveTask(engine::Action::Bind<&UiMainPanel::ShowFinishedPicture>(this));
        timers->RemoveTask(engine::Action::Bind<&UiMainPanel::SpawnBubble>(this));
    }
    if (engine::World* world = engine::World::TryCurrent()) {
        if (auto* slot = world->FindService<OpenedSlot>(); slot && slot->panel == this) {
            slot->panel = nullptr;
        }
    }
}

void UiMainPanel::Subscribe() {
    // The controller takes each subscription handle, so m_Ctrl must be set before this runs;
    // OnOpen checks it first.
    auto add = [this](std::shared_ptr<IRelease> handle) { m_Ctrl->AutoRelease(std::move(handle)); };
    using E = EventManager;
    add(E::OnGmameStart().Subscribe(
        engine::Delegate<void(MainItemData*)>::Bind<&UiMainPanel::OnGmameStart>(this)));
    add(E::OnNextGame().Subscribe(
        engine::Delegate<void(MainItemData*)>::Bind<&UiMainPanel::LoadNextLevel>(this)));
    add(E::OnContinueStart().Subscribe(
        engine::Delegate<void(MainItemData*,
                              GlobalEnum::PicSence)>::Bind<&UiMainPanel::OnContinueStart>(this)));
    add(E::OnShowSelectColor().Subscribe(
        engine::Action::Bind<&UiMainPanel::OnShowSelectColor>(this)));
    add(E::OnDoneColor().Subscribe(
        engine::Delegate<void(int, GroupInfo*)>::Bind<&UiMainPanel::OnDoneColor>(this)));
    add(E::OnNextColor().Subscribe(
        engine::Delegate<void(int)>::Bind<&UiMainPanel::OnNextColor>(this)));
    add(E::OnSetSelectColorToggle().Subscribe(
        engine::Delegate<void(int)>::Bind<&UiMainPanel::OnSetSelectColorToggle>(this)));
    add(E::OnCloseLoadingPanel().Subscribe(
        engine::Action::Bind<&UiMainPanel::OnCloseLoadingPanel>(this)));
    add(E::OnBackMainPanel().Subscribe(engine::Action::Bind<&UiMainPanel::OnBackMainPanel>(this)));
    add(E::OnChangePopNum().Subscribe(
        engine::Delegate<void(int)>::Bind<&UiMainPanel::OnChangePopNum>(this)));
    add(E::OnIsOpenHideFinish().Subscribe(
        engine::Delegate<void(bool)>::Bind<&UiMainPanel::OnIsOpenHideFinish>(this)));
    add(E::OnShowBlackUserPanel().Subscribe(
        engine::Action::Bind<&UiMainPanel::OnShowBlackUserPanel>(this)));
    add(E::OnOpenOtherPanel().Subscribe(
        engine::Action::Bind<&UiMainPanel::OnOpenOtherPanel>(this)));
    add(E::OnHappinessDestroy().Subscribe(
        engine::Delegate<void(int)>::Bind<&UiMainPanel::OnHappinessDestroy>(this)));
    add(E::OnUserAccountInfoRefresh().Subscribe(
        engine::Action::Bind<&UiMainPanel::OnUserAccountInfoRefresh>(this)));
}

// One list serves both attaching and detaching, so a button added here is also released on Close.
void UiMainPanel::AttachButtons(bool attach) {
    AttachPanelButtons(
        {
            {m_Ctrl->FindBtn, engine::Action::Bind<&UiMainPanel::OnFindBtnClick>(this)},
            {m_Ctrl->AutoPopBtn, engine::Action::Bind<&UiMainPanel::OnAutoPopBtnClick>(this)},
            {m_Ctrl->BackBtn, engine::Action::Bind<&UiMainPanel::OnBackBtnClick>(this)},
            {m_Ctrl->GuideBtn, engine::Action::Bind<&UiMainPanel::OnGuideBtnClick>(this)},
            {m_Ctrl->GoodLuckyBtn, engine::Action::Bind<&UiMainPanel::OnGoodLuckyBtnClick>(this)},
        },
        attach);
}

void UiMainPanel::OnOpen(UIOpenParam param) {
    UIBasePanel::OnOpen(param);
    m_Ctrl = dynamic_cast<UiMainCtrl*>(mCtrlBase.Get());
    // A second OnOpen while the panel is open stops here; going on would subscribe the handlers
    // and attach the buttons twice.
    if (!m_Ctrl || m_open) {
        return;
    }
    m_open = true;
    engine::World::Current().Service<OpenedSlot>().panel = this;
    Subscribe();
    AttachButtons(true);
    if (m_Ctrl->ColorAdapter) {
        m_Ctrl->ColorAdapter->showGroup = engine::Delegate<void(int)>::Bind<&ShowSceneGroup>();
    }
    if (m_Ctrl->ChipRow) {
        m_Ctrl->ChipRow->onSelect =
            engine::Delegate<void(const std::string&)>::Bind<&UiMainPanel::OnSelectCategory>(this);
    }
    SetMainState(GlobalEnum::MainState::OnLevel);
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    OnChangePopNum(player.m_UserGameContentOne.popNum);
    // The baseline for SaveRedProgress: nothing is uploaded until paintNum differs from the value
    // read here.
    m_PaintNumSaved = player.m_UserGameContentOne.paintNum;
    RefreshGoodLucky();
    GameScreenSeams::Current().OpenRewardHud();
    Report("OnReachHome", Tools::ObjToStr(engine::Time::Current().time));
    // The first-reach report goes out once; the flag is stored before reporting, so later openings
    // skip it.
    if (!OnlyOnce::get(GlobalEnum::OnlyOnceKey::firstReach)) {
        OnlyOnce::set(GlobalEnum::OnlyOnceKey::firstReach);
        Report("OnReachHomeList", "");
    }

    const std::string& code = player.m_UserInfoRecords.userID();
    // The last character of the user id picks the group: an id ending in 7 is odd and gives A, one
    // ending in 4 gives B. An empty id, or one ending in a non-digit, keeps the current m_UserType
    // and reports nothing. The cast is needed because isdigit is undefined for negative char
    // values.
    if (!code.empty() && std::isdigit(static_cast<unsigned char>(code.back()))) {
        const bool odd = (code.back() - '0') % 2 == 1;
        m_UserType = odd ? GlobalEnum::UserType::A : GlobalEnum::UserType::B;
        Report("ab_levelrewardrate", odd ? "a" : "b");
    }
    Report("pvbegin_home");
    // This also fills the grid and the category chips for the first time, through RefillGrid.
    OnIsOpenHideFinish(player.IsOpenHideFinish());
    LoadLevel();
    // The automatic colouring button shows only when the stored value is exactly "A"; anything
    // else hides it.
    SetAutoButtonShown(StoreBackend::Prefs().GetString("IsShowAB") == "A");
}

void UiMainPanel::Close(engine::Action callBack) {
    // The old state is remembered because m_open is cleared at once. Closing a panel that never
    // opened, or closing it twice, then skips the bubble, save and button steps and only passes
    // the callback to the base class.
    const bool wasOpen = m_open;
    m_open = false;
    if (wasOpen) {
        StopBubbles();
        SaveRedProgress();
    }
    if (Opened() == this) {
        engine::World::Current().Service<OpenedSlot>().panel = nullptr;
    }
    UIBasePanel::Close(std::move(callBack));
    if (wasOpen && m_Ctrl) {
        AttachButtons(false);
    }
}

void UiMainPanel::SetMainState(GlobalEnum::MainState state) {
    m_MainState = state;
    OnChangePanelState(state);
}

void UiMainPanel::OnChangePanelState(GlobalEnum::MainState state) {
    // OnSelect leaves the views alone: OnBackMainPanel swaps them itself. Any other state hides
    // the catalogue, and the level view shows for OnLevel only, so OnEmpty hides both.
    if (state == GlobalEnum::MainState::OnSelect) {
        return;
    }
    if (m_Ctrl && m_Ctrl->SelectObj) {
        m_Ctrl->SelectObj->SetActive(false);
    }
    if (m_Ctrl && m_Ctrl->LevelObj) {
        m_Ctrl->LevelObj->SetActive(state == GlobalEnum::MainState::OnLevel);
    }
}

// Starts the last but one of the unfinished pictures: with five in the list, index 3. With fewer
// than two there is no such entry, so nothing starts and cid() keeps its value.
void UiMainPanel::LoadLevel() {
    const std::vector<UiMainDataMgr::Item> list =
        UiMainDataMgr::Instance().OnGetUnCompleteItemList();
    Log(GlobalEnum::DebugColor::Green,
        "*** 加载图片：进入游戏，数据的长度：" + Tools::ObjToStr(static_cast<int>(list.size())));
    if (list.size() < 2) {
        Log(GlobalEnum::DebugColor::Normal, "数据为空");
        return;
    }
    MainItemData* item = list[list.size() - 2].get();
    Log(GlobalEnum::DebugColor::Green,
        "*** 加载图片：进入游戏加载，准备下载的图片信息：" + item->GetSaveData());
    PaintRootPort::Current().StartNewGame(item);
    cid() = item->CId();
}

void UiMainPanel::LoadNextLevel(MainItemData* obj) {
    if (!obj) {
        return;
    }
    Log(GlobalEnum::DebugColor::Normal, "下一关" + Tools::ObjToStr(obj->CId()));
    cid() = obj->CId();
    PaintRootPort::Current().StartNewGame(obj);
}

void UiMainPanel::OnGmameStart(MainItemData* obj) {
    // The start is handed over as the HUD's close callback, so the state change and the new
    // picture wait until that callback runs. The flag tells OnCloseLoadingPanel to bring the HUD
    // back. A null item still empties the screen but starts no picture. Unlike LoadLevel and
    // LoadNextLevel, this path leaves cid() unchanged.
    GameScreenSeams::Current().CloseRewardHud(engine::Action::Keyed(this, [this, obj] {
        m_hudClosedForStart = true;
        SetMainState(GlobalEnum::MainState::OnEmpty);
        if (obj) {
            PaintRootPort::Current().StartNewGame(obj);
        }
    }));
}

void UiMainPanel::OnContinueStart(MainItemData* obj, GlobalEnum::PicSence picSence) {
    ShowMode::Current().ContinueGame(obj, picSence);
}

void UiMainPanel::OnCloseLoadingPanel() {
    SetMainState(GlobalEnum::MainState::OnLevel);
    // The HUD made way for the picture's start; it lies over the game screen again once the
    // picture is up, or the balance and the reward buttons would be gone for good.
    if (m_hudClosedForStart) {
        m_hudClosedForStart = false;
        GameScreenSeams::Current().OpenRewardHud();
    }
    RefreshGoodLucky();
    StartBubbles();
}

void UiMainPanel::OnBackBtnClick() {
    // Only raises the event; the work is in OnBackMainPanel, which is subscribed to it, so leaving
    // by another sender of the event takes the same path.
    EventManager::OnBackMainPanel().BroadCastEvent();
}

void UiMainPanel::OnBackMainPanel() {
    PaintRootPort& paint = PaintRootPort::Current();
    // The camera is saved while the picture is still in the scene, before Clear further down.
    paint.SaveCamera();
    StopBubbles();
    SaveRedProgress();
    // Set directly, because SetMainState would switch no views for OnSelect; they are swapped
    // below, once the scene is cleared.
    m_MainState = GlobalEnum::MainState::OnSelect;
    paint.Clear();
    // Ends a running automatic colouring: the next Auto tick finds the time used up, paints
    // nothing and takes its closing branch, which removes the task. With no run active this has no
    // effect, as the next run starts again from zero.
    m_AutoTime = GameConfig::MagicPaintTime;
    // The novice hand points at the picture: it goes with it (shown at the first read only, so
    // a second read hides it).
    GameScreenSeams::Current().NewPlayerGuide();
    // The catalogue comes back in place of the picture, its cells showing the new progress.
    if (m_Ctrl && m_Ctrl->SelectObj) {
        m_Ctrl->SelectObj->SetActive(true);
    }
    if (m_Ctrl && m_Ctrl->GridAdapter && m_Ctrl->GridAdapter->grid()) {
        m_Ctrl->GridAdapter->grid()->NotifyDataSetChanged();
    }
    if (m_Ctrl && m_Ctrl->LevelObj) {
        m_Ctrl->LevelObj->SetActive(false);
    }
}

void UiMainPanel::OnChangePopNum(int popNum) {
    if (!m_Ctrl || !m_Ctrl->AutoPopNumText) {
        // The report for an empty count does not depend on the label, so it is sent even when
        // there is no text to update.
        if (popNum <= 0) {
            Report("task_reward_location", "autoColor");
        }
        return;
    }
    // Zero or less shows "AD" in place of a number; a count of 3 shows "3".
    if (popNum <= 0) {
        m_Ctrl->AutoPopNumText->SetText("AD");
        Report("task_reward_location", "autoColor");
    } else {
        m_Ctrl->AutoPopNumText->SetText(Tools::ObjToStr(popNum));
    }
}

void UiMainPanel::OnIsOpenHideFinish(bool isTrue) {
    m_HideFinish = isTrue;
    RefillGrid();
}

void UiMainPanel::OnSelectCategory(const std::string& key) {
    m_Category = key;
    RefillGrid();
}

// The chips are built from the list left after hiding finished pictures, so the selected category
// can vanish when its last picture is finished. The selection is therefore checked before the
// chips and the grid use it. The grid is reset before it receives the new list.
void UiMainPanel::RefillGrid() {
    UiMainDataMgr& catalogue = UiMainDataMgr::Instance();
    const std::vector<UiMainDataMgr::Item> shown =
        m_HideFinish ? catalogue.OnGetUnCompleteItemList() : catalogue.m_AllDataNotDaily;
    const std::vector<std::string> keys = CategoriesIn(shown);
    if (std::find(keys.begin(), keys.end(), m_Category) == keys.end()) {
        m_Category.clear();  // its pictures are gone from the list: every picture again
    }
    if (m_Ctrl && m_Ctrl->ChipRow) {
        m_Ctrl->ChipRow->SetCategories(keys, m_Category);
    }
    if (m_Ctrl && m_Ctrl->GridAdapter) {
        m_Ctrl->GridAdapter->Reset();
        m_Ctrl->GridAdapter->OnDataRetrieved(OfCategory(shown, m_Category));
    }
}

void UiMainPanel::OnShowBlackUserPanel() {
    GameScreenSeams::Current().OnShowBlackUserPanel();
}

void UiMainPanel::OnOpenOtherPanel() {
    popups::HierarchicalDisplay(engine::Action::Bind<&popups::AccessCheck>());
}

void UiMainPanel::OnGuideBtnClick() {
    GameScreenSeams::Current().OpenGuidePanel();
}

void UiMainPanel::OnFindBtnClick() {
    PaintRootPort::Current().hint(1);
    Report("OnFind", Tools::ObjToStr(cid()));
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // Both use counters go up on every tap, whatever the hint finds.
    player.OnChangeTodayUsePromptNum();
    player.OnChangeUsePromptNum();
}

void UiMainPanel::OnAutoPopBtnClick() {
    Report("click_all", "coloring");
    StoreBackend::Prefs().SetString("PlayADBtnType", "coloring");
    PaintRootPort::Current().ScaleIngCenter();
    // The run's clock must start at zero, since Auto compares it with MagicPaintTime and would
    // otherwise finish on its first tick.
    m_AutoTime = 0.0f;
    if (m_Ctrl && m_Ctrl->AutoColorObj) {
        m_Ctrl->AutoColorObj->SetActive(true);
    }
    // Hidden for the length of the run, so a second tap cannot restart it; Auto shows the button
    // again at the end.
    SetAutoButtonShown(false);
    if (m_Ctrl && m_Ctrl->AutoPopProgressRect) {
        m_Ctrl->AutoPopProgressRect->SetSizeDelta({0.0f, 18.0f});
    }
    TimeMgr::Instance()->AddTask(GameConfig::MagicPaintDelay, true,
                                 engine::Action::Bind<&UiMainPanel::Auto>(this), true);
}

bool UiMainPanel::autoColoring() const {
    // The running state is not stored but read from the timer: a run is active as long as its Auto
    // task is queued. The const_cast only serves to build the matching action; nothing is called
    // through it.
    TimeMgr* timers = TimeMgr::Instance();
    return timers && timers->ContainsTask(
                         engine::Action::Bind<&UiMainPanel::Auto>(const_cast<UiMainPanel*>(this)));
}

// Each tick adds one delay to the clock, moves the bar and paints one step. The tick that finds
// the clock at or past MagicPaintTime paints nothing and closes the run instead, so the closing
// comes one tick after the last paint step. Halfway through, the bar is 120 wide; the min keeps it
// at 240 when the last addition overshoots.
void UiMainPanel::Auto() {
    if (m_AutoTime < GameConfig::MagicPaintTime) {
        m_AutoTime += GameConfig::MagicPaintDelay;
        if (m_Ctrl && m_Ctrl->AutoPopProgressRect) {
            // The bar grows linearly to 240 over the run.
            m_Ctrl->AutoPopProgressRect->SetSizeDelta(
                {240.0f * std::min(m_AutoTime / GameConfig::MagicPaintTime, 1.0f), 18.0f});
        }
        PaintRootPort::Current().PaintAuto();
        return;
    }
    if (m_Ctrl && m_Ctrl->AutoColorObj) {
        m_Ctrl->AutoColorObj->SetActive(false);
    }
    TimeMgr::Instance()->RemoveTask(engine::Action::Bind<&UiMainPanel::Auto>(this));
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // PassNumInAll returns a reference, so this raises the stored count itself and passes already
    // includes the run just ended.
    const int passes = ++player.PassNumInAll();
    GameScreenSeams& seams = GameScreenSeams::Current();
    seams.NewPlayerGuide();
    SetAutoButtonShown(true);
    // The first run gets the newcomer's packet and returns, so it cannot also open the interval
    // packet below, even with an interval of 1.
    if (passes == 1) {
        seams.NewPlayerPacket();
        return;
    }
    const int every = m_Ctrl ? m_Ctrl->PassintervalNum : 0;
    // With an interval of 3, runs 3, 6 and 9 open a packet. Zero or less turns these packets off
    // and also keeps the modulo from dividing by zero.
    if (every > 0 && passes % every == 0 && m_Ctrl) {
        m_Ctrl->StartCoroutine(OpenRedPacketNextFrame(GlobalEnum::AdsType::OnClickNum, "恭喜获得"));
    }
}

void UiMainPanel::SetAutoButtonShown(bool shown) {
    // The button's parent is switched, not the button, so whatever else sits under that parent
    // appears and disappears with it.
    if (m_Ctrl && m_Ctrl->AutoPopBtn && m_Ctrl->AutoPopBtn->node()->parent()) {
        m_Ctrl->AutoPopBtn->node()->parent()->SetActive(shown);
    }
}

void UiMainPanel::OnPictureFinished() {
    PaintRootPort& paint = PaintRootPort::Current();
    // Remembered now because the scene is cleared at 0.8 s, a full second before
    // ShowFinishedPicture needs the item at 1.8 s.
    m_FinishedItem = paint.CurrentItem();
    paint.SaveCamera();
    // The finished picture is shown, not painted: no bubbles until the next one starts.
    StopBubbles();
    SaveRedProgress();
    TimeMgr* timers = TimeMgr::Instance();
    timers->AddTask(ClearDelay, false, engine::Action::Bind<&UiMainPanel::ClearPaintRoot>(this));
    Report("task_interstital_location", "");
    Report("task_reward_location", "PassLevel");
    // The catalogue is saved before either timer fires, so the save does not depend on the delayed
    // steps running.
    UiMainDataMgr::Instance().SaveData();
    timers->AddTask(ShowDelay, false,
                    engine::Action::Bind<&UiMainPanel::ShowFinishedPicture>(this));
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.OnChangeFinishNum();
    player.OnChangeTodayFinishNum();
    // Read after the finish counters above have been raised.
    const int synthetic = player.syntheticNum();
    const int every = CompleteTemplateNum();
    Log(GlobalEnum::DebugColor::Green, "***af事件上报 完成了一关，当前完成模板情况：" +
                                           Tools::ObjToStr(synthetic) + "，云控规定上报参数" +
                                           Tools::ObjToStr(every));
    // A zero interval is tested apart because the modulo would divide by zero. With an interval of
    // 5, a count of 10 passes and 11 does not; a count of 0 passes with any interval.
    if (every == 0 ? synthetic == 0 : synthetic % every == 0) {
        Log(GlobalEnum::DebugColor::Green, "*** 达到上报条件，上报完成Y模板上报事件");
    }
    EventManager::OnShowDailyRedIcon().BroadCastEvent();
}

void UiMainPanel::ClearPaintRoot() {
    PaintRootPort::Current().Clear();
}

void UiMainPanel::ShowFinishedPicture() {
    // Goes through the event instead of calling show mode directly, so it arrives at
    // OnContinueStart just as a tap on a started catalogue cell does, but marked Game where the
    // cell sends Main.
    EventManager::OnContinueStart().BroadCastEvent(m_FinishedItem, GlobalEnum::PicSence::Game);
}

// Looks the widgets up by name, so these strings must match the view. The names equal the fields
// except for ChipRow, which is found as "CategoryChips".
void UiMainCtrl::Bind(const engine::ui::ViewBinder& view) {
    GridAdapter = view.Require<MainPanelGridAdapter>("GridAdapter");
    SelectObj = view.RequireNode("SelectObj");
    LevelObj = view.RequireNode("LevelObj");
    ColorAdapter = view.Require<ColorGridAdapter>("ColorAdapter");
    FindBtn = view.Require<engine::ui::Button>("FindBtn");
    AutoPopBtn = view.Require<engine::ui::Button>("AutoPopBtn");
    BackBtn = view.Require<engine::ui::Button>("BackBtn");
    GuideBtn = view.Require<engine::ui::Button>("GuideBtn");
    AutoPopNumText = view.Require<engine::ui::Text>("AutoPopNumText");
    AutoColorObj = view.RequireNode("AutoColorObj");
    AutoPopProgressRect = view.Require<engine::ui::RectTransform>("AutoPopProgressRect");
    GoodLuckyBtn = view.Require<engine::ui::Button>("GoodLuckyBtn");
    GoodLuckyProgress = view.Require<engine::ui::Image>("GoodLuckyProgress");
    GoodLuckyText = view.Require<engine::ui::Text>("GoodLuckyText");
    BubbleArea = view.RequireNode("BubbleArea");
    BubbleTemplate = view.Require<Bubble>("BubbleTemplate");
    ChipRow = view.Require<CategoryChips>("CategoryChips");
}
