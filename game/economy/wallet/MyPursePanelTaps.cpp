// The wallet's buttons, its withdrawals and its close.
#include "engine/tween/NodeTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/CAnalytics.h"
#include "game/analytics/MD.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/economy/wallet/MyPursePanel.h"
#include "game/economy/wallet/WalletLevels.h"
#include "game/economy/wallet/WeiXinWithdrawalPanel.h"
#include "game/economy/withdraw/WithdrawPanels.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetTips.h"
#include "game/net/NetworkManager.h"
#include "game/net/WithdrawDataMgr.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIManager.h"

namespace {

// The least amount, in hundredths, the server takes for a withdrawal.
constexpr long long kLeastHundredths = 30;
constexpr double kWeiXinTipsSeconds = 1.0;

// The method is a template argument, so a handler is just that method and the panel. AttachTaps
// can therefore build the same pairs again when it detaches.
template <auto Method>
PointerHandler Tap(MyPursePanel* panel) {
    return PointerHandler::Bind<Method>(panel);
}

}  // namespace

// One table serves both attaching and detaching, so a button added here is covered in both
// directions. The two close buttons share a handler, as do the two withdraw-all buttons.
void MyPursePanel::AttachTaps(bool attach) {
    MyPursePanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    UIEvent::BindClicks(
        {
            {ctrl->CloseBtn->node(), Tap<&MyPursePanel::OnCloseBtnClick>(this)},
            {ctrl->BottomBtn->node(), Tap<&MyPursePanel::OnCloseBtnClick>(this)},
            {ctrl->WithdrawalRecordBtn->node(),
             Tap<&MyPursePanel::OnWithdrawalRecordBtnClick>(this)},
            {ctrl->WithdrawalAllBtn->node(), Tap<&MyPursePanel::OnWithdrawalAllBtnClick>(this)},
            {ctrl->WithdrawalAllBtn1->node(), Tap<&MyPursePanel::OnWithdrawalAllBtnClick>(this)},
            {ctrl->btnWeiXinTipsRect->node(), Tap<&MyPursePanel::OnWeiXinTipsBtnClick>(this)},
            {ctrl->GoToLevelBtn->node(), Tap<&MyPursePanel::OpenGoToLevel>(this)},
            {ctrl->CloseGoToLevelBtn->node(), Tap<&MyPursePanel::ClosenGoToLevel>(this)},
        },
        attach);
}

// Off unless the web request object and its configuration both exist and the value is exactly
// "true"; "True" or "1" leaves it off.
bool MyPursePanel::CaptchaCheckOn() {
    CWebRequest* web = CWebRequest::Instance();
    return web && web->Config && web->Config->isOpenCaptchaCheck == "true";
}

float MyPursePanel::CaptchaTarget() {
    // Where the puzzle piece fits: away from both ends of the track.
    return static_cast<float>(Tools::SysRandom(300, 901)) / 1000.0f;
}

// Runs when a row broadcasts its option. The data manager is told of the option before the check
// is considered, so both paths start from it; with the check on, no request is sent from here.
void MyPursePanel::OnCreatWithdraw(const WithdrawRecords& option) {
    WithdrawDataMgr::Instance().OnCreatWithdraw(option);
    if (CaptchaCheckOn()) {
        OpenWeChatVerificationPanel(CaptchaTarget());
        return;
    }
    NetworkManager::Instance().CreatWithdraw(option);
}

void MyPursePanel::OnWithdrawalAllBtnClick(PointerEventData&) {
    MyPursePanelCtrl* ctrl = Ctrl();
    if (!m_shown || !ctrl) {
        return;
    }
    // OnOpen's read has already written the key, so this read gives false and the hint disappears
    // on the first tap.
    ToolsUi::SetShown(ctrl->objNovice, isNoviceOpen());
    // Tested on the withdrawable share, not the balance: at the 0.8333 share 0.35 yuan gives about
    // 0.29 and is refused, while 0.37 gives about 0.308 and passes.
    if (MathFloat() < kLeastHundredths) {
        NetTips::ShowTextTip("满0.3元才能提现哦，继续赚钱吧！");
        return;
    }
    MD::click_all("fullwithdrawal ");
    // This mode ends with the hint sliding in; it returns before the figures are zeroed and before
    // a request is made.
    if (UserData::isSuCai) {
        engine::Node* tips = ctrl->btnWeiXinTipsRect->node();
        ToolsUi::SetShown(tips, true);
        if (auto* rect = engine::ui::RectTransform::Of(tips)) {
            // Stopping the old slide and going back to the rest position makes a repeated tap
            // replay the whole move instead of running two at once. The lambdas keep the raw rect
            // pointer, so the node must outlive the slide.
            engine::tween::Kill(rect);
            const float x = rect->anchoredPosition().x;
            rect->SetAnchoredPosition({x, WeiXinTipsRestY});
            engine::tween::AnchorMove(
                rect,
                engine::Delegate<engine::Vector2()>::Keyed(
                    rect, [rect] { return rect->anchoredPosition(); }),
                engine::Delegate<void(engine::Vector2)>::Keyed(
                    rect, [rect](engine::Vector2 v) { rect->SetAnchoredPosition(v); }),
                {x, WeiXinTipsShownY}, kWeiXinTipsSeconds);
        }
        return;
    }
    // The figures come back with the account refresh that follows the answer, whatever it is.
    const std::string zero = Format("{0:N2}元", 0);
    // Only the texts change; MathFloat goes on reading the account data.
    ctrl->GlodText->SetText(zero);
    ctrl->MoneyText->SetText(zero);
    if (CaptchaCheckOn()) {
        OpenWeChatVerificationPanel(CaptchaTarget());
    } else {
        NetworkManager::Instance().GetCaptchaValue();
    }
    // The second gear's first withdrawal is marked spent when the withdrawal is paid (the
    // server layer's success answer), so that a refused one keeps it.
}

void MyPursePanel::OpenGoToLevel(PointerEventData&) {
    MyPursePanelCtrl* ctrl = Ctrl();
    if (!m_shown || !ctrl) {
        return;
    }
    ToolsUi::SetShown(ctrl->GotoLevel, true);
    const int level =
        TaskPanelDataMgr::Instance().GetUserLevel(PlayerDataMgr::Instance().TotalFinishNum());
    const wallet::NextLevel next = wallet::NextLevelOf(level);
    // A threshold of 0 is the sign that no further level exists, so it must not be used as the
    // slider's maximum.
    if (next.threshold == 0) {
        // Past the last threshold there is no level to reach: a full bar, not a negative count.
        ctrl->GoToLevelSlider->SetRange(0.0f, static_cast<float>(level));
        ctrl->GoToLevelSlider->SetValue(static_cast<float>(level), false);
        ctrl->GoToLevelText->SetText("已达到最高等级");
        return;
    }
    // The bar runs from 0 to the next threshold, not from the start of the present level: level 12
    // with a threshold of 20 fills 60%.
    ctrl->GoToLevelSlider->SetRange(0.0f, static_cast<float>(next.threshold));
    ctrl->GoToLevelSlider->SetValue(static_cast<float>(level), false);
    ctrl->GoToLevelText->SetText(
        Format("再提升<color=#FF0C00>{0}级</color>，可按<color=#FF0C00>{1}%</color>提现",
               next.levelsToGo, next.ratio));
}

// Closes the whole wallet, not just the card. The card is hidden first because OnOpen would not
// hide it next time.
void MyPursePanel::ClosenGoToLevel(PointerEventData&) {
    MyPursePanelCtrl* ctrl = Ctrl();
    if (!m_shown || !ctrl) {
        return;
    }
    ToolsUi::SetShown(ctrl->GotoLevel, false);
    Close();
}

// Serves the two ordinary close buttons. The analytics call sits here and not in Close, so closing
// through the card or the hint does not count as this click.
void MyPursePanel::OnCloseBtnClick(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    CAnalytics::Instance().OnWithdrawCloseClick();
    Close();
}

void MyPursePanel::OnWithdrawalRecordBtnClick(PointerEventData&) {
    if (m_shown) {
        OpenWithdrawalRecordPanel();
    }
}

// Opens the other panel before closing the wallet; Close clears m_shown, so a further tap does
// nothing.
void MyPursePanel::OnWeiXinTipsBtnClick(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    UIManager::Instance()->OpenPanel<WeiXinWithdrawalPanel>();
    Close();
}
