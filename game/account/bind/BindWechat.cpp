/*
 * Opens the binding panel and routes an authorisation answer to it. The answer is taken only when
 * the panel exists, is shown and still waits after a bind tap; otherwise false leaves it with the
 * caller.
 */
#include "game/account/bind/BindWechat.h"

#include "game/account/bind/BindWechatPanel.h"
#include "game/ui/UIManager.h"

void RegisterBindWechatKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<BindWechatPanelCtrl>("BindWechatPanelCtrl");
}

void OpenBindWechatPanel() {
    RegisterBindWechatKinds();
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenPanel<BindWechatPanel>();
    }
}

bool TakeWechatBindResult(const std::string& status, const std::string& code) {
    UIManager* ui = UIManager::Instance();
    BindWechatPanel* panel = ui ? ui->GetPanel<BindWechatPanel>() : nullptr;
    if (!panel || !panel->shown() || !panel->waitingForCode()) {
        return false;
    }
    panel->WXBindCallBack(status, code);
    return true;
}
