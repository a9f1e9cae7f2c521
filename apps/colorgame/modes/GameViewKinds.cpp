/*
 * Calls the registration functions of the shared UI and of the game libraries one after the other,
 * the shared kinds first. It has to run before the first template is built, because templates
 * refer to the kinds by name. When a library gains kinds of its own, its registration must be
 * added here too, or a host that opens no panels will not know them.
 */
#include "apps/colorgame/modes/GameViewKinds.h"

#include "game/account/bind/BindWechat.h"
#include "game/account/certification/CertificationPanel.h"
#include "game/account/tips/Tips.h"
#include "game/economy/daily/DailyPanel.h"
#include "game/economy/dividends/DailyDividendsPanel.h"
#include "game/economy/piggy/PiggyBankPanel.h"
#include "game/economy/props/GetPropsPanel.h"
#include "game/economy/redpacket/RedPacketPanel.h"
#include "game/economy/taskpanel/TaskPanel.h"
#include "game/economy/wallet/Wallet.h"
#include "game/economy/withdraw/WithdrawPanels.h"
#include "game/screens/guide/GuidePanel.h"
#include "game/screens/hud/GameBtnPanel.h"
#include "game/screens/main/MainScreenKinds.h"
#include "game/screens/mine/Mine.h"
#include "game/screens/settings/Settings.h"
#include "game/ui/UIWidgets.h"

void RegisterGameViewKinds() {
    RegisterUiKinds();
    RegisterTipsKinds();
    RegisterCertificationKinds();
    RegisterPropsKinds();
    RegisterRedPacketKinds();
    RegisterPiggyKinds();
    RegisterWalletKinds();
    RegisterDailyKinds();
    RegisterDailyDividendsKinds();
    RegisterTaskKinds();
    RegisterWithdrawKinds();
    RegisterBindWechatKinds();
    RegisterMainScreenKinds();
    RegisterMineKinds();
    RegisterSettingKinds();
    RegisterGuideKinds();
    RegisterGameBtnKinds();
}
