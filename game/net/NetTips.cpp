#include "game/net/NetTips.h"

#include "engine/core/World.h"
#include "game/framework/utils/Tools.h"

namespace {
struct ShownTips {
    std::vector<NetTip> tips;
};
}  // namespace

std::vector<NetTip>& NetTips::Shown() {
    return engine::World::Current().Service<ShownTips>().tips;
}

void NetTips::ShowTextTip(const std::string& text) {
    Shown().push_back({NetTip::Kind::Text, text, 0, true});
    Tools::Debug(GlobalEnum::DebugColor::Normal, "tip: " + text);
}

void NetTips::ShowCommonTip(const std::string& text, int buttons, bool closeable) {
    Shown().push_back({NetTip::Kind::Common, text, buttons, closeable});
    Tools::Debug(GlobalEnum::DebugColor::Normal, "common tip: " + text);
}
