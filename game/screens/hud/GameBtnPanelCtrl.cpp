/*
 * Connects the HUD's view class with its template. The class is registered once under a string
 * name, and Bind then fills its pointers by looking up parts that carry the same names as the
 * fields. The panel code works through these pointers and does not search the view again.
 */
#include "game/screens/hud/GameBtnPanel.h"

// Called from the constructor of every GameBtnPanel; the static flag lets the first call register
// and the later ones return.
void RegisterGameBtnKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<GameBtnPanelCtrl>("GameBtnPanelCtrl");
}

// The strings must match the template's part names, and the compiler cannot check them, so rename
// both together. PassintervalNum is not read from the view and keeps its default of 10.
void GameBtnPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    using engine::ui::Button;
    using engine::ui::Image;
    using engine::ui::Text;
    UserGoldText = view.Require<Text>("UserGoldText");
    textAddGold = view.Require<Text>("textAddGold");
    UserLevel = view.Require<Text>("UserLevel");
    WithDrawalTipsText = view.Require<Text>("WithDrawalTipsText");
    WithdrawBtn = view.Require<Button>("WithdrawBtn");
    btnWithdrawAll = view.Require<Button>("btnWithdrawAll");
    SettingBtn = view.Require<Button>("SettingBtn");
    SettingHead = view.Require<Image>("SettingHead");
    PiggyBanlkBtn = view.Require<Button>("PiggyBanlkBtn");
    PiggyBanlkText = view.Require<Text>("PiggyBanlkText");
    SinginBtn = view.Require<Button>("SinginBtn");
    TaskBtn = view.Require<Button>("TaskBtn");
    MineBtn = view.Require<Button>("MineBtn");
    OnlineRedBtn = view.Require<Button>("OnlineRedBtn");
    OnlineRedProgressImage = view.Require<Image>("OnlineRedProgressImage");
    OnlineComplete = view.RequireNode("OnlineComplete");
    btnSchedule = view.Require<Button>("btnSchedule");
    imgSchedule = view.Require<Image>("imgSchedule");
    objChildTwobg = view.RequireNode("objChildTwobg");
    objChildFinishTwo = view.RequireNode("objChildFinishTwo");
    objChildFourbg = view.RequireNode("objChildFourbg");
    objChildFinishFour = view.RequireNode("objChildFinishFour");
    objScheduleRed = view.RequireNode("objScheduleRed");
    textScheduleGold = view.Require<Text>("textScheduleGold");
    TaskRedIcon = view.RequireNode("TaskRedIcon");
    DailyRedIcon = view.RequireNode("DailyRedIcon");
    NoticeObj = view.RequireNode("NoticeObj");
    NoticeMaskRect = view.Require<engine::ui::RectTransform>("NoticeMaskRect");
    NoticeText = view.Require<Text>("NoticeText");
    imgPlayerHead = view.Require<Image>("imgPlayerHead");
    // OnShowPacketEffect copies this node for each burst; imgRed below is both the parent of the
    // copy and the point it flies to.
    RedpacketObj = view.RequireNode("RedpacketObj");
    imgRed = view.RequireNode("imgRed");
    // Serves as a template: PlayTapEffect makes a copy for each tap.
    objDianJiAnim = view.RequireNode("objDianJiAnim");
    objNovice = view.RequireNode("objNovice");
    objNoviceTX = view.RequireNode("objNoviceTX");
    TestInputField = view.Require<engine::ui::InputField>("TestInputField");
    TestBtn = view.Require<Button>("TestBtn");
}
