/*
 * Opens, redraws and closes the wallet panel. OnOpen attaches the taps, subscribes to the events
 * and draws the balance, the level table and the option rows; Close detaches them again. In
 * between, broadcast events redraw the figures or the rows, and a row's withdraw tap arrives at
 * OnCreatWithdraw through the same subscriptions. m_shown marks that span, so a second open or a
 * second close returns early. The amounts are not kept in the panel: a redraw reads them from
 * PlayerDataMgr and the stored preferences.
 */
#include "game/economy/wallet/MyPursePanel.h"

#include "engine/core/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewTemplate.h"
#include "game/analytics/CAnalytics.h"
#include "game/analytics/MD.h"
#include "game/economy/CZelmor.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/economy/wallet/WalletLevels.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Money.h"
#include "game/framework/utils/Tools.h"
#include "game/net/NetworkManager.h"
#include "game/net/WithdrawDataMgr.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIConst.h"

namespace {

using Color = GlobalEnum::DebugColor;

constexpr const char* kNoviceKey = "isNoviceMyPurse_Pref";
// Distance from one option row to the next.
constexpr float kRowStep = 200.0f;

}  // namespace

// The names must match the nodes of the view. The rest of the panel uses the buttons, texts and
// rows without null checks, so a widget dropped from the view has to be dropped here and at its
// uses too.
void MyPursePanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    using engine::ui::Button;
    using engine::ui::Text;
    CloseBtn = view.Require<Button>("CloseBtn");
    BottomBtn = view.Require<Button>("BottomBtn");
    WithdrawalRecordBtn = view.Require<Button>("WithdrawalRecordBtn");
    WithdrawalAllBtn = view.Require<Button>("WithdrawalAllBtn");
    WithdrawalAllBtn1 = view.Require<Button>("WithdrawalAllBtn1");
    btnWeiXinTipsRect = view.Require<Button>("btnWeiXinTipsRect");
    GoToLevelBtn = view.Require<Button>("GoToLevelBtn");
    CloseGoToLevelBtn = view.Require<Button>("CloseGoToLevelBtn");
    MoneyText = view.Require<Text>("MoneyText");
    GlodText = view.Require<Text>("GlodText");
    TipsText = view.Require<Text>("TipsText");
    GoToLevelText = view.Require<Text>("GoToLevelText");
    GoToLevelSlider = view.Require<engine::ui::Slider>("GoToLevelSlider");
    GotoLevel = view.RequireNode("GotoLevel");
    objNovice = view.RequireNode("objNovice");
    LightRect = view.RequireNode("LightRect");
    PurseItemList = view.RequireNode("PurseItemList");
    PurseItemTemplate = view.Require<PurseItem>("PurseItemTemplate");
    for (std::size_t i = 0; i < TextItems.size(); ++i) {
        // The view counts its rows from 1 and the array from 0: index 0 takes "TextItem1" and
        // index 5 takes "TextItem6".
        TextItems[i] = view.Require<TextItem>("TextItem" + std::to_string(i + 1));
    }
}

MyPursePanel::MyPursePanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::MyPursePanel), std::move(param)) {
    RegisterWalletKinds();
}

// Null when there is no controller or it is of another kind, which is why callers test the result
// before using it.
MyPursePanelCtrl* MyPursePanel::Ctrl() const {
    return dynamic_cast<MyPursePanelCtrl*>(mCtrlBase.Get());
}

bool MyPursePanel::isNoviceOpen() {
    return StoreBackend::FirstRead(kNoviceKey);
}

// Both branches give whole hundredths, so callers compare and print the same integer. A balance of
// 10 yuan gives 1000 in the first case at gear 2 and 833 otherwise.
long long MyPursePanel::MathFloat() {
    const float userAmount = PlayerDataMgr::Instance().m_UserAccountInfoData.userAmount();
    const bool firstAtGearTwo = StoreBackend::Prefs().GetInt("CurrentRatio", 0) == 2 &&
                                !PlayerDataMgr::Instance().m_UserGameContentTwo.IsFirstWithDraw;
    const double yuan = static_cast<double>(userAmount);
    return firstAtGearTwo ? money::CutHundredths(yuan) : money::ShareHundredths(yuan);
}

void MyPursePanel::OnOpen(UIOpenParam param) {
    // A second open while shown would attach the taps and subscribe to the events twice.
    if (m_shown) {
        return;
    }
    UIBasePanel::OnOpen(param);
    MyPursePanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // Set only once a controller is known to exist, because Listen and FillItems use it unchecked.
    m_shown = true;
    if (AudioMgr* audio = AudioMgr::Instance()) {
        audio->Play("Audio/RedEnvelope", false, GlobalConfig::AudioBgmVolume);
    }
    beginTime = engine::Time::Current().time;
    // The figures drawn further down use the ratio already stored; the answer to this request
    // redraws them through the subscriptions made in Listen.
    NetworkManager::Instance().getSceneGetUserCurrentRatio();
    MD::pageview_open("fullwithdrawal", PlayerDataMgr::Instance().TotalFinishNum());

    AttachTaps(true);
    Listen();
    RefreshAmouont();
    ToolsUi::SetShown(ctrl->objNovice, isNoviceOpen());
    // The turn loops without end, so it is started once per panel object and left running;
    // starting it on each open would pile up tweens on the same node. A full turn ends at the
    // angle it began with, so the restart shows no jump.
    if (!IsRotate) {
        IsRotate = true;
        engine::tween::LocalRotate(ctrl->LightRect, {0.0f, 0.0f, -360.0f}, LightTurnSeconds,
                                   engine::tween::RotateMode::FastBeyond360)
            ->SetEase(engine::tween::Ease::Linear)
            .SetLoops(engine::tween::kInfiniteLoops, engine::tween::LoopType::Restart);
    }
    CZelmor::Instance().OnShowBanner();
    ToolsUi::SetShown(ctrl->btnWeiXinTipsRect->node(), UserData::isSuCai);
    if (auto* rect = engine::ui::RectTransform::Of(ctrl->btnWeiXinTipsRect->node())) {
        // A slide begun by an earlier withdraw-all tap may still be running and would overwrite
        // the position set next, so it is stopped first.
        engine::tween::Kill(rect);
        rect->SetAnchoredPosition({rect->anchoredPosition().x, WeiXinTipsRestY});
    }
    EventManager::OnAddEndPos().BroadCastEvent(GlobalEnum::AppEndPos::Withdraw);
    LevelTipsText();
    FillItems();
}

// GotoLevel is hidden here and by its own close button, but not by OnOpen, which decides the
// visibility of the other two nodes anew.
void MyPursePanel::ResetPanel() {
    MyPursePanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    ToolsUi::SetShown(ctrl->GotoLevel, false);
    ToolsUi::SetShown(ctrl->objNovice, false);
    ToolsUi::SetShown(ctrl->btnWeiXinTipsRect->node(), false);
}

// Called from OnOpen after its controller check. The controller owns the subscriptions, and Close
// ends them with RemoveAllListener, so each open has to make them again.
void MyPursePanel::Listen() {
    MyPursePanelCtrl* ctrl = Ctrl();
    ctrl->AutoRelease(EventManager::OnRefreshWithdrawDic().Subscribe(
        engine::Action::Bind<&MyPursePanel::RefreshWithdrawDic>(this)));
    ctrl->AutoRelease(EventManager::OnRefreshAmouont().Subscribe(
        engine::Action::Bind<&MyPursePanel::RefreshAmouont>(this)));
    // The ratio gear's answer changes the figures too.
    ctrl->AutoRelease(EventManager::OnUserAccountInfoRefresh().Subscribe(
        engine::Action::Bind<&MyPursePanel::RefreshAmouont>(this)));
    ctrl->AutoRelease(EventManager::OnCreatWithdraw().Subscribe(
        engine::Delegate<void(const WithdrawRecords&)>::Bind<&MyPursePanel::OnCreatWithdraw>(
            this)));
}

void MyPursePanel::RefreshAmouont() {
    MyPursePanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // In this mode fixed texts are shown, and the stored "money" value is left as it was.
    if (UserData::isSuCai) {
        ctrl->MoneyText->SetText("88.00元");
        ctrl->GlodText->SetText("8888.00元");
        return;
    }
    const float userAmount = PlayerDataMgr::Instance().m_UserAccountInfoData.userAmount();
    // Without a stored multiplier the default of 0 makes GlodText read zero; MoneyText does not
    // depend on it.
    const float multiplier = StoreBackend::Prefs().GetFloat("ActualMultiplier", 0.0f);
    Tools::Debug(Color::Normal,
                 Format("MyPursePanel_ActualMultiplier=={0}  {1}", userAmount, multiplier));
    ctrl->GlodText->SetText(FormatNumber(static_cast<double>(userAmount * multiplier), "0.00") +
                            "元");
    ctrl->MoneyText->SetText(Format("{0:N2}元", money::Yuan(MathFloat())));
    StoreBackend::Prefs().SetFloat("money", userAmount);
}

// Makes the missing rows, then refills them all from the current list. Spare rows are hidden
// rather than destroyed: with five rows and three options, indexes 3 and 4 are hidden and wait for
// a longer list.
void MyPursePanel::FillItems() {
    MyPursePanelCtrl* ctrl = Ctrl();
    const std::vector<WithdrawRecords>& options = WithdrawDataMgr::Instance().WithdrawList();
    // Rows are kept from one open to the next; only missing ones are made.
    while (m_Items.size() < options.size()) {
        engine::Node* copy = engine::ui::ViewBuilder::Instantiate(ctrl->PurseItemTemplate->node(),
                                                                  ctrl->PurseItemList);
        if (auto* rect = engine::ui::RectTransform::Of(copy)) {
            // The size is read before the new row is added, so it is that row's index: the first
            // stays where the copy was placed, the third moves 400 down.
            rect->SetAnchoredPosition(
                {rect->anchoredPosition().x,
                 rect->anchoredPosition().y - kRowStep * static_cast<float>(m_Items.size())});
        }
        m_Items.emplace_back(copy->GetComponent<PurseItem>());
    }
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        PurseItem* item = m_Items[i].Get();
        // The references may outlive their rows; one that is gone keeps its index, so the other
        // rows still match their options.
        if (!item) {
            continue;
        }
        const bool used = i < options.size();
        ToolsUi::SetShown(item->node(), used);
        if (used) {
            item->OnInit(options[i]);
        }
    }
}

void MyPursePanel::RefreshWithdrawDic() {
    if (m_shown) {
        FillItems();
    }
}

void MyPursePanel::LevelTipsText() {
    MyPursePanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    const int level = TaskPanelDataMgr::Instance().GetUserLevel(player.CurLevel());
    ctrl->TipsText->SetText(
        Format("当前等级 <color=#F72121>{0}级</color>，提现比例<color=#F72121> {1}%</color>", level,
               TaskPanelDataMgr::Instance().GetWithdrawalRatio(player.CurLevel())));
    // The table is marked by the level from GetUserLevel, while the ratio lookup above takes
    // CurLevel itself. The two numbers are not interchangeable.
    const int current = wallet::CurrentRow(level);
    for (std::size_t i = 0; i < ctrl->TextItems.size(); ++i) {
        ctrl->TextItems[i]->Show(static_cast<int>(i), static_cast<int>(i) == current);
    }
}

void MyPursePanel::Close(engine::Action callBack) {
    MyPursePanelCtrl* ctrl = Ctrl();
    if (!ctrl || !m_shown) {
        return;
    }
    // Cleared before anything else, so a Close or a tap that arrives during the steps below
    // returns at once.
    m_shown = false;
    CZelmor::Instance().OnHideBanner();
    UIBasePanel::Close(std::move(callBack));
    // Whole seconds since OnOpen set beginTime; the cast drops the fraction, so 12.9 is reported
    // as 12.
    MD::pageview_end("fullwithdrawal", static_cast<int>(engine::Time::Current().time - beginTime));
    AttachTaps(false);
    ctrl->RemoveAllListener();
    EventManager::OnCloseEndPos().BroadCastEvent();
}
