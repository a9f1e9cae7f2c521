/*
 * Opens the piggy bank panel through the UI manager, or does nothing and runs neither action when
 * there is no manager yet.
 */
#include "game/economy/piggy/PiggyBank.h"

#include <memory>

#include "game/economy/piggy/PiggyBankPanel.h"
#include "game/ui/UIManager.h"

void OpenPiggyBankPanel(const std::string& enterMode, engine::Action closed,
                        engine::Action opened) {
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        return;
    }
    // The parameter takes the opened action before the closed one, the reverse of this function's
    // own order.
    ui->OpenPanel<PiggyBankPanel>(
        std::make_shared<PiggyBankPanelParam>(enterMode, std::move(opened), std::move(closed)));
}
