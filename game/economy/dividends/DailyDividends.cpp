/*
 * Gives the rest of the game one call to open the dividends panel, packing its arguments into the
 * panel's param, and registers the controller and row kinds its view needs. Without a UIManager
 * nothing opens and neither action runs.
 */
#include "game/economy/dividends/DailyDividends.h"

#include <memory>

#include "engine/ui/ViewTemplate.h"
#include "game/economy/dividends/DailyDividendsPanel.h"
#include "game/ui/UIManager.h"

void OpenDailyDividendsPanel(GlobalEnum::AdsType type, const std::string& title,
                             engine::Action closed, engine::Action opened) {
    auto param = std::make_shared<DailyDividendsCtrlParam>();
    param->_mType = type;
    param->Title = title;
    param->CloseAction = std::move(closed);
    param->OpenAction = std::move(opened);
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenPanel<DailyDividendsPanel>(std::move(param));
    }
}

void RegisterDailyDividendsKinds() {
    // Each panel constructed calls this, so the flag keeps the registration to the first call.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<DailyDividendsPanelCtrl>("DailyDividendsPanelCtrl");
    engine::ui::ViewBuilder::RegisterKind(
        "DailyDividenItem",
        [](engine::Node* node, const nlohmann::json&) { node->AddComponent<DailyDividenItem>(); });
}
