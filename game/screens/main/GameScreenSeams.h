#pragma once
// What the game screen calls in parts of the game above it: the reward HUD (which attaches
// itself here; without it the HUD's hooks do nothing), the red-packet panel, the guide, the
// blocked-account notice, sounds, tips and the analytics reports. Tests replace a hook by
// assigning it.

#include <functional>
#include <string>

#include "engine/core/Delegate.h"
#include "game/framework/config/GlobalEnum.h"

struct GameScreenSeams {
    // The reward HUD: open it (its open callback starts the start-up pop-up queue), close it
    // (then `closed`), and its two calls after an automatic-colouring run.
    std::function<void()> OpenRewardHud;
    std::function<void(engine::Action closed)> CloseRewardHud;
    std::function<void()> NewPlayerGuide;
    std::function<void()> NewPlayerPacket;
    // The red-packet panel with a kind and a title (a caption or an amount).
    std::function<void(GlobalEnum::AdsType kind, const std::string& title)> OpenRedPacket;
    std::function<void()> OnShowBlackUserPanel;
    std::function<void()> OpenGuidePanel;
    // Plays a sound clip ("Audio/...") at the music volume.
    std::function<void(const std::string& clip)> PlayMusicClip;
    // A short message (the text tip panel by default).
    std::function<void(const std::string& text)> ShowTextTip;
    // Closing the works panel after a continue from the viewer.
    std::function<void()> CloseMinePanel;
    // One analytics report: an event name and its value (empty when it has none).
    std::function<void(const std::string& event, const std::string& value)> Report;

    // The current World's hooks, with the logging defaults filled in.
    static GameScreenSeams& Current();
};
