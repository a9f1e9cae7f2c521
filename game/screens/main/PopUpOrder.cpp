/*
 * Decides which pop-ups open on the game screen and in what order. Each step either opens a panel
 * and hands it the rest of the chain as an action, or runs that action at once when there is
 * nothing to show. The access check uses the daily gift as its action, so the gift comes only
 * after the verification step lets the player through.
 */
#include "game/screens/main/PopUpOrder.h"

#include <memory>

#include "game/account/certification/CertificationPanel.h"
#include "game/economy/daily/Daily.h"
#include "game/economy/piggy/PiggyBank.h"
#include "game/economy/props/GetPropsPanel.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/UserData.h"
#include "game/ui/UIManager.h"

namespace popups {

namespace {

// A key for the pop-ups' own handlers.
int g_key = 0;

}  // namespace

void HierarchicalDisplay(engine::Action next) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    const UserData* user = UserData::Instance();
    // A missing user record or a login count of 1 or less skips both pop-ups, yet `next` still
    // runs so that the chain goes on.
    if (!player.hasFristShowAdFree() || !user || user->loginnum <= 1) {
        next();
        return;
    }
    const bool signInOpen = !player.isTodayCheck();
    if (player.m_UserAccountInfoData.userYestodayPiggyNum() > 0) {
        // `next` runs once, as the piggy bank opens; its close leads to the sign-in when due.
        engine::Action closed = signInOpen
                                    ? engine::Action::Keyed(&g_key, [] { OpenDailyPanel("auto"); })
                                    : engine::Action{};
        OpenPiggyBankPanel("auto", std::move(closed), std::move(next));
        return;
    }
    if (signInOpen) {
        OpenDailyPanel("auto", std::move(next));
        return;
    }
    next();
}

void AccessCheck() {
    // Either condition alone blocks the player, and the return keeps both the verification and the
    // gift from being reached.
    if (PathConfig::IsBlackListUser() ||
        PlayerDataMgr::Instance().m_UserGameContentTwo.userState == -1) {
        EventManager::OnShowBlackUserPanel().BroadCastEvent();
        return;
    }
    OnShowAuditVerificationPanel(engine::Action::Bind<&DailyGift>());
}

void OnShowAuditVerificationPanel(engine::Action action) {
    const UserData* user = UserData::Instance();
    const CWebRequest* web = CWebRequest::Instance();
    // A missing user, web object or configuration counts as not checked, and then the action runs
    // without any form.
    const bool checked =
        user && web && web->Config && user->app_release_no == web->Config->ad_version;
    UIManager* ui = UIManager::Instance();
    if (!checked || !ui) {
        action();
        return;
    }
    const std::string& birthday = PlayerDataMgr::Instance().m_UserGameContentTwo.userBirthday;
    if (birthday.empty()) {
        ui->OpenPanel<CertificationPanel>(std::make_shared<CertificationPanelParam>(
            GlobalEnum::AuditVerificationType::RealName, std::move(action)));
        return;
    }
    const DateTime today = Tools::GetServerDate();
    // One `today` serves both the age and the admission test, so the two cannot disagree when the
    // date changes between calls.
    if (!CertificationPanel::Admitted(CertificationPanel::AgeOn(birthday, today), today)) {
        ui->OpenPanel<CertificationPanel>(std::make_shared<CertificationPanelParam>(
            GlobalEnum::AuditVerificationType::ExitGame, std::move(action)));
        return;
    }
    action();
}

void DailyGift() {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // A call that finds the guide flag unset only changes the flag and gives nothing; the gift is
    // left to a later call.
    if (!player.IsGuide()) {
        player.OnChangeIsGuide();
        return;
    }
    if (player.TodaySendAutoPop()) {
        return;
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenPanel<GetPropsPanel>(std::make_shared<GetPropsPanelParam>(4));
    }
    player.OnTodaySendAutoPop();
}

}  // namespace popups
