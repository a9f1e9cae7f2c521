/*
 * Connects the start-up queue to the real pop-up panels through replaceable hooks. A caller takes
 * the current World's hook object from Current() and calls a hook, which opens or closes a panel
 * and hands on the caller's callback. The queue steps in gameRoot pass their own continuation this
 * way, so the queue moves on when that callback runs.
 */
#include "game/screens/boot/BootSeams.h"

#include <string>

#include "engine/core/World.h"
#include "game/account/certification/CertificationGatePanel.h"
#include "game/account/certification/CertificationPanel.h"
#include "game/economy/daily/Daily.h"
#include "game/economy/piggy/PiggyBank.h"
#include "game/economy/props/GetPropsPanel.h"
#include "game/framework/utils/Tools.h"
#include "game/ui/UIManager.h"

BootSeams& BootSeams::Current() {
    BootSeams& seams = engine::World::Current().Service<BootSeams>();
    // Only an empty hook is filled, and the test runs on each call: a replacement assigned earlier
    // stays, while a hook reset to empty gets its default back on the next call.
    if (!seams.OpenCertification) {
        seams.OpenCertification = [](GlobalEnum::AuditVerificationType mode, engine::Action success,
                                     engine::Action cancel) {
            UIManager::Instance()->OpenPanel<CertificationPanel>(
                std::make_shared<CertificationPanelParam>(mode, std::move(success),
                                                          std::move(cancel)));
        };
    }
    if (!seams.OpenCertificationGate) {
        seams.OpenCertificationGate = [](engine::Action back) {
            UIManager::Instance()->OpenPanel<CertificationGatePanel>(
                std::make_shared<CertificationGatePanelParam>(std::move(back)));
        };
    }
    if (!seams.CloseCertificationGate) {
        seams.CloseCertificationGate = [] {
            UIManager* ui = UIManager::Instance();
            CertificationGatePanel* gate = ui ? ui->GetPanel<CertificationGatePanel>() : nullptr;
            // gameRoot::RealNameStep calls this before it shows the form, even if no gate was
            // opened, so a missing manager, a missing panel or a closed one ends in doing nothing.
            if (gate && ui->IsOpen(gate)) {
                gate->Close();
            }
        };
    }
    if (!seams.OpenPiggyBank) {
        seams.OpenPiggyBank = [](engine::Action closed) {
            OpenPiggyBankPanel("auto", std::move(closed));
        };
    }
    if (!seams.OpenDaily) {
        seams.OpenDaily = [](engine::Action closed) {
            OpenDailyPanel("auto", {}, std::move(closed));
        };
    }
    if (!seams.OpenGetProps) {
        seams.OpenGetProps = [](int count, engine::Action closed) {
            UIManager::Instance()->OpenPanel<GetPropsPanel>(
                std::make_shared<GetPropsPanelParam>(count, std::move(closed)));
        };
    }
    return seams;
}
