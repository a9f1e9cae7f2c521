// The red-packet panel's buttons and its close.
#include "engine/core/Time.h"
#include "game/analytics/CAnalytics.h"
#include "game/analytics/MD.h"
#include "game/catalogue/UiMainDataMgr.h"
#include "game/economy/CZelmor.h"
#include "game/economy/redpacket/RedPacketPanel.h"
#include "game/economy/wallet/Wallet.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/DateTime.h"
#include "game/framework/utils/Tools.h"
#include "game/net/NetTips.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIManager.h"

namespace {

using Color = GlobalEnum::DebugColor;
using Ads = GlobalEnum::AdsType;

// Seconds after the last online-time mark from which a close counts as a new visit.
constexpr double kOnlineMarkSeconds = 30.0;

// Turns a member function of the panel into a click handler. The method is a template argument, so
// AttachTaps can build the same handler again when it detaches.
template <auto Method>
PointerHandler Tap(RedPacketPanel* panel) {
    return PointerHandler::Bind<Method>(panel);
}

// Minutes a risk state keeps the player from taking packets.
int PenaltyMinutes(int userState) {
    // Compared by OnGetBtnClick with the whole minutes since errorTime. A state outside 1 to 3
    // gives 0, which no elapsed time can be below, so it never blocks a tap.
    switch (userState) {
        case 1:
            return 1;
        case 2:
            return 30;
        case 3:
            return 720;
        default:
            return 0;
    }
}

}  // namespace

// Binds or unbinds the same table of buttons and handlers, depending on the flag; Close passes
// false. A button added to the panel belongs in this one table, so that both directions stay in
// step. The buttons are used without a null check, so the view must have bound them.
void RedPacketPanel::AttachTaps(bool attach) {
    RedPacketPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    UIEvent::BindClicks(
        {
            {ctrl->GetBtn->node(), Tap<&RedPacketPanel::OnGetBtnClick>(this)},
            {ctrl->AcceptBtn->node(), Tap<&RedPacketPanel::OnAcceptBtnClick>(this)},
            {ctrl->CloseBtn_01->node(), Tap<&RedPacketPanel::OnCloseBtnClick>(this)},
            {ctrl->CloseBtn_02->node(), Tap<&RedPacketPanel::OnCloseBtnClick>(this)},
            {ctrl->Bottom_GetBtn->node(), Tap<&RedPacketPanel::OnClickCloseBtnFun>(this)},
            {ctrl->OnClickCloseBtn->node(), Tap<&RedPacketPanel::OnClickCloseBtnFun>(this)},
            {ctrl->Bottom_PopBtn->node(), Tap<&RedPacketPanel::OnPopBtnClick>(this)},
            {ctrl->CloseBtn_Pop->node(), Tap<&RedPacketPanel::OnCloseBtnPopClick>(this)},
            {ctrl->OnClickPlayAdBtn->node(), Tap<&RedPacketPanel::OnClickPlayAdBtnFun>(this)},
            {ctrl->OnClickClosePlayAdBtn->node(),
             Tap<&RedPacketPanel::OnClickClosePlayAdBtnFun>(this)},
            {ctrl->BottomCloseBtn->node(), Tap<&RedPacketPanel::ClickPassRedStr>(this)},
        },
        attach);
}

void RedPacketPanel::RequestVideo() {
    // The advertising layer plays the video of the packet's kind; its completion pays it.
    CZelmor::Instance().OnShowRewardVideo(m_Param->_mType, {});
}

// Decides what a tap on the closed packet leads to, in this order: the purse panel when isSuCai is
// set, the free novice packet while hasFristShowAdFree is false, the video when no penalty time is
// recorded, and otherwise the penalty check.
void RedPacketPanel::OnGetBtnClick(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    RedPacketPanelCtrl* ctrl = Ctrl();
    MD::click_all("receive");
    CZelmor::SetPlayADBtnType(CZelmor::PlayADBtnDirect);
    PlayClip("Audio/ReceivedRedEnvelope");
    if (UserData::isSuCai) {
        OpenMyPursePanel();
        Close();
        return;
    }
    // Asking uses up the one true answer per installation, so objNovice shows on the first tap
    // that gets here and is hidden again by a later one. While it is active, OnCloseBtnClick
    // ignores taps.
    ToolsUi::SetShown(ctrl->objNovice, isNoviceRedPacket());
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    if (!player.hasFristShowAdFree()) {
        if (m_novicePending) {
            Tools::Debug(Color::Yellow, "novice packet already asked for; tap ignored");
            return;
        }
        // Set before the request goes out, so that a further tap stops at the check above instead
        // of asking the server twice. Close resets it.
        m_novicePending = true;
        Tools::Debug(Color::Normal, "点击调用的场景名称：test_new");
        NetworkManager::Instance().SetNewSceneReward("test_new", "1");
        if (m_Param->_mType == Ads::PassLevel) {
            ToolsUi::SetShown(ctrl->UnGet_obj, false);
        }
        return;
    }
    Tools::Debug(Color::Normal, "用户的首次展示 == ");
    UserGameContentTwo& two = player.m_UserGameContentTwo;
    // Without a readable penalty time there is nothing to wait for, and the tap goes straight to
    // the video.
    const std::optional<DateTime> since = DateTime::TryParse(two.errorTime);
    if (!since) {
        CAnalytics::Instance().OnRewardRequest(Position());
        RequestVideo();
        return;
    }
    // Measured on the server's clock, not the device's, so changing the device time does not
    // shorten the wait.
    const double seconds = Tools::GetServerDate().SecondsSince(*since);
    // A penalty stamped ahead of the server clock counts from now.
    const int minutes = seconds > 0 ? static_cast<int>(seconds / 60.0) : 0;
    // Elapsed minutes are cut down, so the remaining time shown is rounded up. For state 2, 750
    // seconds after the stamp gives 12 minutes, 12 is below 30, and the tip says 18. The tip never
    // says 0, because it needs minutes below length.
    const int length = PenaltyMinutes(two.userState);
    if (minutes < length) {
        NetTips::ShowTextTip("账户限制中，还剩" + std::to_string(length - minutes) + "分钟");
        return;
    }
    // The penalty has run out, or the state is one that PenaltyMinutes does not know. State and
    // time are cleared together and then saved, so the stored record does not keep one without the
    // other.
    two.userState = 0;
    two.errorTime.clear();
    player.SaveUserConentTwo();
}

void RedPacketPanel::OnAcceptBtnClick(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    MD::click_all("packetgot");
    // These four kinds send one more event before the two that follow for any kind.
    switch (m_Param->_mType) {
        case Ads::PassLevel:
        case Ads::Task:
        case Ads::Daily:
        case Ads::Achieve:
            EventManager::OnClickSX().BroadCastEvent();
            break;
        default:
            break;
    }
    EventManager::OnShowPacketEffect().BroadCastEvent();
    EventManager::OnUserInfoRefreshAnim().BroadCastEvent(goldNum);
    ToolsUi::SetShown(Ctrl()->objNoviceSX, isNoviceRedPacketOpen());
    // The accept action depends on the stored IsShowAB value: with anything but "C" it is left
    // unrun, while the events above and the close below still happen.
    if (StoreBackend::Prefs().GetString("IsShowAB", "") == "C") {
        Tools::Debug(Color::Normal, "打开事件");
        RedPacketPanelParam::RunOnce(m_Param->AcceptAction);
    }
    // Accepting is the novice packet's only way out once its amount shows; the pop-up order
    // its close chains must follow it too.
    if (m_Param->_mType == Ads::None) {
        RedPacketPanelParam::RunOnce(m_Param->CloseAction);
    }
    Close();
}

// Shared by CloseBtn_01 and CloseBtn_02. Unlike OnClickCloseBtnFun, it does nothing while
// objNovice is active, and it also looks at the online-time mark after closing.
void RedPacketPanel::OnCloseBtnClick(PointerEventData&) {
    RedPacketPanelCtrl* ctrl = Ctrl();
    if (!m_shown || (ctrl->objNovice && ctrl->objNovice->activeSelf())) {
        return;
    }
    // Runs while the panel still counts as shown. If the action closes the panel itself, the Close
    // that follows finds m_shown false and returns.
    RedPacketPanelParam::RunOnce(m_Param->CloseAction);
    Close();
    UiMainDataMgr& catalogue = UiMainDataMgr::Instance();
    const double now = engine::Time::Current().time;
    // With the mark at 100, a close at 120 changes nothing, and one at 131 sets the button type
    // and calls OnChangeOnlineTime.
    if (now - catalogue.m_OnlineTime > kOnlineMarkSeconds) {
        CZelmor::SetPlayADBtnType(CZelmor::PlayADBtnDirect);
        catalogue.OnChangeOnlineTime();
    }
}

void RedPacketPanel::OnClickCloseBtnFun(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    RedPacketPanelParam::RunOnce(m_Param->CloseAction);
    Close();
}

// Switches from the bubble back to the UnGet_obj look before closing, because the panel is reused
// for the next packet. Both bubble buttons end here, and neither runs the packet's CloseAction.
void RedPacketPanel::CloseBubble() {
    RedPacketPanelCtrl* ctrl = Ctrl();
    ToolsUi::SetShown(ctrl->Pop_obj, false);
    ToolsUi::SetShown(ctrl->UnGet_obj, true);
    ToolsUi::SetShown(ctrl->Get_obj, false);
    Close();
}

void RedPacketPanel::OnPopBtnClick(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    CloseBubble();
    // The bubble's own button is the one that asks for its video.
    CZelmor::SetPlayADBtnType(CZelmor::PlayADBtnPop);
    // The kind is fixed here rather than read from the parameter as RequestVideo does.
    CZelmor::Instance().OnShowRewardVideo(Ads::PopRedPacket, {});
}

void RedPacketPanel::OnCloseBtnPopClick(PointerEventData&) {
    if (m_shown) {
        CloseBubble();
    }
}

// Closes first and asks for the video last, so a native ad still on screen is already hidden by
// Close when the video is requested.
void RedPacketPanel::OnClickPlayAdBtnFun(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    CZelmor::SetPlayADBtnType(CZelmor::PlayADBtnDirect);
    ToolsUi::SetShown(Ctrl()->OnClickNumPanel, false);
    RedPacketPanelParam::RunOnce(m_Param->CloseAction);
    Close();
    CZelmor::Instance().OnShowRewardVideo(Ads::OnClickNum, {});
}

void RedPacketPanel::OnClickClosePlayAdBtnFun(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    CZelmor::Instance().OnShowRewardVideo(Ads::OnClickNum, {});
    ToolsUi::SetShown(Ctrl()->OnClickNumPanel, false);
    RedPacketPanelParam::RunOnce(m_Param->CloseAction);
    Close();
}

// The give-up tap reports the current main-panel id and runs ForgoReward in place of CloseAction,
// so an opener that needs to react to both ways out must supply both.
void RedPacketPanel::ClickPassRedStr(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    ToolsUi::SetShown(Ctrl()->objNoviceSX, isNoviceRedPacketOpen());
    CAnalytics::Instance().OnTongguanHongBao(std::to_string(UiMainDataMgr::MainPanelCid()));
    RedPacketPanelParam::RunOnce(m_Param->ForgoReward);
    Close();
}

// Ends the visit once: a second call, or one on a panel that is not shown, returns at once and
// drops its callback without running it.
void RedPacketPanel::Close(engine::Action callBack) {
    RedPacketPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !m_shown) {
        return;
    }
    // Cleared before the base close and its callback, so a tap handler or a nested Close reached
    // from there stops at its own check.
    m_shown = false;
    m_novicePending = false;
    UIBasePanel::Close(std::move(callBack));
    // Whole seconds, cut down: opened at 100.0 and closed at 112.7 reports 12.
    MD::pageview_end("redenvelope", static_cast<int>(engine::Time::Current().time - beginTime));
    AttachTaps(false);
    // The amount events are heard only while the panel is open.
    ctrl->RemoveAllListener();
    CZelmor& zelmor = CZelmor::Instance();
    // The native ad that was shown is hidden and the next one is loaded at once; the flag is
    // cleared so that a later close does not repeat this.
    if (zelmor.nativeIsShowed) {
        zelmor.HideNative();
        zelmor.LoadNativeAD();
        zelmor.nativeIsShowed = false;
    }
    // A missing parameter counts as None here, so closing works without one, whereas the tap
    // handlers read m_Param directly.
    const Ads type = m_Param ? m_Param->_mType : Ads::None;
    CAnalytics::Instance().OnPacketClose(type == Ads::PassLevel ? "level_packet_word"
                                         : type == Ads::Task    ? "daily_task_packet"
                                         : type == Ads::Achieve ? "achievement_task_packet"
                                         : type == Ads::Daily   ? "checkin_packet"
                                                                : "");
}
