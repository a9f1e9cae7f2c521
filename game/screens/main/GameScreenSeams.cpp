#include "game/screens/main/GameScreenSeams.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "game/account/tips/CommonTipsPanel.h"
#include "game/account/tips/TextTipsPanel.h"
#include "game/framework/utils/Tools.h"
#include "game/ui/UIManager.h"

namespace {

void Waiting(const std::string& what) {
    Tools::Debug(GlobalEnum::DebugColor::Normal, "not wired yet: " + what);
}

struct SeamSlot {
    SeamSlot() {
        GameScreenSeams& s = seams;
        s.OpenRewardHud = [] { Waiting("open the reward HUD"); };
        s.CloseRewardHud = [](engine::Action closed) {
            // Without a HUD there is nothing to close: go on at once.
            if (closed) {
                closed();
            }
        };
        s.NewPlayerGuide = [] { Waiting("HUD NewPlayerGuide"); };
        s.NewPlayerPacket = [] { Waiting("HUD NewPlayerPacket"); };
        s.OpenAutoColorRedPacket = [](const std::string& title) {
            Waiting("red-packet panel OnClickNum " + title);
        };
        s.OnOpenOtherPanel = [] { Waiting("pop-up order"); };
        s.OnShowBlackUserPanel = [] {
            // A blocked account can only acknowledge and leave.
            if (UIManager* ui = UIManager::Instance()) {
                ui->OpenPanel<CommonTipsPanel>(std::make_shared<CommonTipsPanelParam>(
                    "由于异常操作，该账户已被限制。", false,
                    engine::Action::Keyed(ui, [] { engine::Engine::Current().RequestQuit(); })));
            }
        };
        s.OpenGuidePanel = [] { Waiting("guide panel"); };
        s.PlayMusicClip = [](const std::string& clip) { Waiting("audio " + clip); };
        s.ShowTextTip = [](const std::string& text) {
            if (UIManager* ui = UIManager::Instance()) {
                ui->OpenPanel<TextTipsPanel>(std::make_shared<TextTipsPanelParam>(text));
            }
        };
        s.CloseMinePanel = [] {};
        s.Report = [](const std::string& event, const std::string& value) {
            Waiting("analytics " + event + (value.empty() ? "" : " " + value));
        };
    }
    GameScreenSeams seams;
};

}  // namespace

GameScreenSeams& GameScreenSeams::Current() {
    return engine::World::Current().Service<SeamSlot>().seams;
}
