/*
 * Opens the red-packet panel for the rest of the game, one packet at a time. Direct calls, the
 * novice packet and the reward event all pass through OpenRedPacket, which refuses while a packet
 * is shown.
 */
#include "game/economy/redpacket/RedPacketHooks.h"

#include <memory>

#include "engine/core/World.h"
#include "game/economy/redpacket/RedPacketPanel.h"
#include "game/framework/config/EnumName.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/UIManager.h"

namespace {

struct Attached {
    bool done = false;
};

// A panel object may exist without being on screen, so its shown flag is asked as well.
bool PacketShown(UIManager& ui) {
    const RedPacketPanel* panel = ui.GetPanel<RedPacketPanel>();
    return panel && panel->shown();
}

void RaiseOpenOtherPanel() {
    EventManager::OnOpenOtherPanel().BroadCastEvent();
}

// Fits the event's signature and drops the result: a credited amount that arrives while a packet
// is shown is logged, not queued.
void OpenCredited(GlobalEnum::AdsType kind, std::string amount) {
    OpenRedPacket(kind, amount);
}

}  // namespace

bool OpenRedPacket(GlobalEnum::AdsType kind, const std::string& title, engine::Action close) {
    UIManager* ui = UIManager::Existing();
    if (!ui) {
        return false;
    }
    if (PacketShown(*ui)) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "red packet shown already; not opening " +
                                                         std::string(EnumName(kind)) + " " + title);
        // On both refusals `close` is dropped without running, so the caller must go on by itself.
        return false;
    }
    auto param = std::make_shared<RedPacketPanelParam>(kind, title);
    param->CloseAction = std::move(close);
    ui->OpenPanel<RedPacketPanel>(std::move(param));
    return true;
}

bool OpenNoviceRedPacket() {
    // Once the free packet is marked as taken it is no longer offered.
    if (PlayerDataMgr::Instance().hasFristShowAdFree()) {
        return false;
    }
    return OpenRedPacket(GlobalEnum::AdsType::None, "新人红包",
                         engine::Action::Bind<&RaiseOpenOtherPanel>());
}

void AttachRedPacketHooks() {
    Attached& attached = engine::World::Current().Service<Attached>();
    if (attached.done) {
        return;
    }
    attached.done = true;
    EventManager::OnOpenRedPacket().AddEventHandler(
        engine::Delegate<void(GlobalEnum::AdsType, std::string)>::Bind<&OpenCredited>());
}
