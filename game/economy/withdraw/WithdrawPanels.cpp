#include "game/economy/withdraw/WithdrawPanels.h"

#include <string>

#include "game/framework/utils/Tools.h"

void OpenWithdrawalRecordPanel() {
    Tools::Debug(GlobalEnum::DebugColor::Yellow, "not wired yet: withdrawal history panel");
}

void OpenWeChatVerificationPanel(float prog) {
    Tools::Debug(GlobalEnum::DebugColor::Yellow,
                 "not wired yet: slider check " + std::to_string(prog));
}
