#include "game/screens/boot/BootSeams.h"

#include <string>

#include "engine/core/World.h"
#include "game/framework/utils/Tools.h"

namespace {

void Skipped(const std::string& what, const engine::Action& next) {
    Tools::Debug(GlobalEnum::DebugColor::Yellow, "start-up pop-up not available here: " + what);
    if (next) {
        next();
    }
}

}  // namespace

BootSeams& BootSeams::Current() {
    BootSeams& seams = engine::World::Current().Service<BootSeams>();
    if (!seams.OpenCertification) {
        seams.OpenCertification = [](GlobalEnum::AuditVerificationType, engine::Action success) {
            Skipped("CertificationPanel", success);
        };
    }
    if (!seams.OpenPiggyBank) {
        seams.OpenPiggyBank = [](engine::Action closed) { Skipped("PiggyBankPanel", closed); };
    }
    if (!seams.OpenDaily) {
        seams.OpenDaily = [](engine::Action closed) { Skipped("DailyPanel", closed); };
    }
    if (!seams.OpenGetProps) {
        seams.OpenGetProps = [](int, engine::Action closed) { Skipped("GetPropsPanel", closed); };
    }
    if (!seams.InitTaskData) {
        seams.InitTaskData = [] { Skipped("task data initialisation", {}); };
    }
    return seams;
}
