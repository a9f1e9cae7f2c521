#include "game/net/NetTips.h"

#include <memory>
#include <typeindex>

#include "engine/core/World.h"
#include "game/account/tips/CommonTipsPanel.h"
#include "game/account/tips/TextTipsPanel.h"
#include "game/framework/utils/Tools.h"
#include "game/ui/UIManager.h"

namespace {

struct ShownTips {
    std::vector<NetTip> tips;
};

// The running panel manager, or null: a tip never creates the UI.
UIManager* RunningUi() {
    engine::World& world = engine::World::Current();
    if (world.tearingDown()) {
        return nullptr;
    }
    auto* registry = world.FindService<SingletonRegistry>();
    if (registry == nullptr) {
        return nullptr;
    }
    return dynamic_cast<UIManager*>(
        registry->For(std::type_index(typeid(UIManager))).instance.Get());
}

}  // namespace

std::vector<NetTip>& NetTips::Shown() {
    return engine::World::Current().Service<ShownTips>().tips;
}

void NetTips::ShowTextTip(const std::string& text) {
    Shown().push_back({NetTip::Kind::Text, text, 0, true});
    Tools::Debug(GlobalEnum::DebugColor::Normal, "tip: " + text);
    if (UIManager* ui = RunningUi()) {
        ui->OpenPanel<TextTipsPanel>(std::make_shared<TextTipsPanelParam>(text));
    }
}

void NetTips::ShowCommonTip(const std::string& text, int buttons, bool closeable) {
    Shown().push_back({NetTip::Kind::Common, text, buttons, closeable});
    Tools::Debug(GlobalEnum::DebugColor::Normal, "common tip: " + text);
    if (UIManager* ui = RunningUi()) {
        ui->OpenPanel<CommonTipsPanel>(std::make_shared<CommonTipsPanelParam>(text, closeable));
    }
}
