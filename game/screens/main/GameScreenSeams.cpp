/*
 * Supplies the default behaviour behind the game screen's hooks and keeps one set of them per
 * World. Current() gets the World's SeamSlot, whose constructor fills every hook, so a caller can
 * invoke one without testing it first until something empty is assigned. The hooks that use the UI
 * or audio manager look it up when they run and do nothing if it is absent. Reports all pass
 * through one function that picks the analytics operation by name.
 */
#include "game/screens/main/GameScreenSeams.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "game/account/tips/CommonTipsPanel.h"
#include "game/account/tips/TextTipsPanel.h"
#include "game/analytics/CAnalytics.h"
#include "game/analytics/MD.h"
#include "game/economy/redpacket/RedPacketHooks.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/utils/Tools.h"
#include "game/screens/guide/GuidePanel.h"
#include "game/ui/UIManager.h"

namespace {

// The game screen's reports by name, each to its analytics operation.
void ReportToAnalytics(const std::string& event, const std::string& value) {
    CAnalytics& analytics = CAnalytics::Instance();
    if (event == "click_all") {
        MD::click_all(value);
    } else if (event == "OnReachHome") {
        // The value arrives as text; strtof gives 0 when it does not start with a number, so an
        // empty value reports 0.
        analytics.OnReachHome(std::strtof(value.c_str(), nullptr));
    } else if (event == "OnReachHomeList") {
        analytics.OnReachHomeList();
    } else if (event == "pvbegin_home") {
        analytics.pvbegin_home();
    } else if (event == "ab_levelrewardrate") {
        // The event name doubles as the attribute's name here.
        analytics.WriteSingleAttrib(event, value);
    } else if (event == "task_reward_location") {
        analytics.task_reward_location(value);
    } else if (event == "task_interstital_location") {
        analytics.task_interstital_location(value);
    } else if (event == "OnFind") {
        analytics.OnFind(value);
    } else if (event == "OnBubblePacketClick") {
        analytics.OnBubblePacketClick();
    } else {
        // A name without a branch above is only logged and its value is dropped, so a new report
        // needs its own branch.
        Tools::Debug(GlobalEnum::DebugColor::Red, "unknown analytics report " + event);
    }
}

struct SeamSlot {
    SeamSlot() {
        GameScreenSeams& s = seams;
        // Without the HUD (it attaches itself over these) the screen goes on without it.
        s.OpenRewardHud = [] {};
        // Runs the continuation at once, so that whatever the caller does after closing still
        // happens when there is no HUD.
        s.CloseRewardHud = [](engine::Action closed) {
            if (closed) {
                closed();
            }
        };
        s.NewPlayerGuide = [] {};
        s.NewPlayerPacket = [] {};
        // The call inside is to the free function, not to the hook of the same name, so it does
        // not recurse.
        s.OpenRedPacket = [](GlobalEnum::AdsType kind, const std::string& title) {
            OpenRedPacket(kind, title);
        };
        s.OnShowBlackUserPanel = [] {
            // A blocked account can only acknowledge and leave.
            if (UIManager* ui = UIManager::Instance()) {
                ui->OpenPanel<CommonTipsPanel>(std::make_shared<CommonTipsPanelParam>(
                    "由于异常操作，该账户已被限制。", false,
                    engine::Action::Keyed(ui, [] { engine::Engine::Current().RequestQuit(); })));
            }
        };
        s.OpenGuidePanel = [] { OpenGuidePanel(); };
        s.PlayMusicClip = [](const std::string& clip) {
            if (AudioMgr* audio = AudioMgr::Instance()) {
                audio->Play(clip, false, GlobalConfig::AudioBgmVolume);
            }
        };
        s.ShowTextTip = [](const std::string& text) {
            if (UIManager* ui = UIManager::Instance()) {
                ui->OpenPanel<TextTipsPanel>(std::make_shared<TextTipsPanelParam>(text));
            }
        };
        s.CloseMinePanel = [] {};
        s.Report = ReportToAnalytics;
    }
    GameScreenSeams seams;
};

}  // namespace

GameScreenSeams& GameScreenSeams::Current() {
    return engine::World::Current().Service<SeamSlot>().seams;
}
