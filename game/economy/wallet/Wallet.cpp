/*
 * Opens the wallet and registers the controller and row kinds by name, so that views naming them
 * can be built. The MyPursePanel constructor calls the registration.
 */
#include "game/economy/wallet/Wallet.h"

#include "engine/ui/ViewTemplate.h"
#include "game/economy/wallet/MyPursePanel.h"
#include "game/economy/wallet/PurseItem.h"
#include "game/economy/wallet/TextItem.h"
#include "game/economy/wallet/WeiXinWithdrawalPanel.h"
#include "game/economy/wallet/WithdrawalNoticePanel.h"
#include "game/ui/UIManager.h"

void OpenMyPursePanel() {
    UIManager::Instance()->OpenPanel<MyPursePanel>();
}

void RegisterWalletKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    // The static flag lets each new panel call this freely; the kinds are registered once per run.
    // A new wallet panel or row kind belongs in the list below.
    done = true;
    UIBasePanelCtrl::RegisterKind<MyPursePanelCtrl>("MyPursePanelCtrl");
    UIBasePanelCtrl::RegisterKind<WeiXinWithdrawalPanelCtrl>("WeiXinWithdrawalPanelCtrl");
    UIBasePanelCtrl::RegisterKind<WithdrawalNoticePanelCtrl>("WithdrawalNoticePanelCtrl");
    engine::ui::ViewBuilder::RegisterKind(
        "PurseItem",
        [](engine::Node* node, const nlohmann::json&) { node->AddComponent<PurseItem>(); });
    engine::ui::ViewBuilder::RegisterKind(
        "TextItem",
        [](engine::Node* node, const nlohmann::json&) { node->AddComponent<TextItem>(); });
}
