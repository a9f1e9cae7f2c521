#include "game/net/NetTips.h"

#include "engine/core/World.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"

namespace {

struct ShownTips {
    std::vector<NetTip> tips;
};

void Tell(const NetTip& tip, const std::string& logPrefix) {
    NetTips::Shown().push_back(tip);
    Tools::Debug(GlobalEnum::DebugColor::Normal, logPrefix + tip.text);
    // The handlers get this copy: one of them may add a tip and move the kept ones.
    EventManager::OnNetTipShown().BroadCastEvent(tip);
}

}  // namespace

std::vector<NetTip>& NetTips::Shown() {
    return engine::World::Current().Service<ShownTips>().tips;
}

void NetTips::ShowTextTip(const std::string& text) {
    Tell({NetTip::Kind::Text, text, 0, true, {}}, "tip: ");
}

void NetTips::ShowCommonTip(const std::string& text, int buttons, bool closeable,
                            engine::Action confirm) {
    Tell({NetTip::Kind::Common, text, buttons, closeable, std::move(confirm)}, "common tip: ");
}
