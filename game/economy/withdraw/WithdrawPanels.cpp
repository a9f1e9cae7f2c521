/*
 * Opens the history and slider-check panels through UIManager, first registering the kinds their
 * views are built from; without a UIManager the open calls do nothing.
 */
#include "game/economy/withdraw/WithdrawPanels.h"

#include <memory>

#include "engine/ui/ViewTemplate.h"
#include "game/economy/withdraw/WeChatVerificationPanel.h"
#include "game/economy/withdraw/WithdrawalRecordPanel.h"
#include "game/economy/withdraw/WithdrawalRerodItem.h"
#include "game/ui/UIManager.h"

void RegisterWithdrawKinds() {
    // Lets the open functions and both panel constructors call this freely, since only the first
    // call registers.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<WithdrawalRecordPanelCtrl>("WithdrawalRecordPanelCtrl");
    UIBasePanelCtrl::RegisterKind<WeChatVerificationPanelCtrl>("WeChatVerificationPanelCtrl");
    // A template node of this kind gets the row component here, which
    // WithdrawalRecordPanelCtrl::Bind then requires on RecordItem.
    engine::ui::ViewBuilder::RegisterKind("WithdrawalRerodItem",
                                          [](engine::Node* node, const nlohmann::json&) {
                                              node->AddComponent<WithdrawalRerodItem>();
                                          });
}

void OpenWithdrawalRecordPanel() {
    RegisterWithdrawKinds();
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenPanel<WithdrawalRecordPanel>();
    }
}

void OpenWeChatVerificationPanel(float prog) {
    RegisterWithdrawKinds();
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenPanel<WeChatVerificationPanel>(
            std::make_shared<WeChatVerificationPanelParam>(prog));
    }
}
