#include "game/economy/props/RewardPanelHooks.h"

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "game/economy/props/GetPropsPanel.h"
#include "game/framework/config/EnumName.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/ui/UIManager.h"

namespace {

struct Attached {
    bool done = false;
};

void OpenPropsReward(int props) {
    if (UIManager* ui = UIManager::Existing()) {
        ui->OpenPanel<GetPropsPanel>(std::make_shared<GetPropsPanelParam>(props));
    }
}

void OpenRedPacket(GlobalEnum::AdsType adType, std::string value) {
    Tools::Debug(GlobalEnum::DebugColor::Yellow,
                 "not wired yet: red-packet panel " + std::string(EnumName(adType)) + " " + value);
}

}  // namespace

void AttachRewardPanelHooks() {
    Attached& attached = engine::World::Current().Service<Attached>();
    if (attached.done) {
        return;
    }
    attached.done = true;
    EventManager::OnOpenPropsReward().AddEventHandler(
        engine::Delegate<void(int)>::Bind<&OpenPropsReward>());
    EventManager::OnOpenRedPacket().AddEventHandler(
        engine::Delegate<void(GlobalEnum::AdsType, std::string)>::Bind<&OpenRedPacket>());
}
