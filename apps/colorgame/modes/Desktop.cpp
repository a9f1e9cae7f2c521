/*
 * Opens the host, plays one session on it and returns an exit code. Run owns the bridge and the
 * host and lends both to Play, which sets up the session, the ads and the screenshot recorder and
 * then stays in the host's frame loop. After the loop the recorder finishes first, then the quit
 * is announced, then the session shuts down.
 */
#include "apps/colorgame/modes/Desktop.h"

#include <cstdio>
#include <memory>
#include <string>

#include "apps/colorgame/host/AdBreakNetwork.h"
#include "apps/colorgame/host/AppHost.h"
#include "apps/colorgame/modes/ScreenRecorder.h"
#include "apps/colorgame/session/GameSession.h"
#include "engine/core/Engine.h"
#include "game/economy/ads/ZelmorAdListener.h"
#include "game/framework/utils/Log.h"
#include "platform/sdl/SdlHostBridge.h"

namespace desktop {
namespace {

void Say(const std::string& text) {
    std::printf("colorgame: %s\n", text.c_str());
    std::fflush(stdout);
}

int Play(const Options& options, colorgame::AppHost& host, platform::SdlHostBridge& bridge) {
    colorgame::GameSession session(Say);
    bridge.approvedCode = session.accountCode();
    // Rewarded videos are ad breaks drawn over the game; the sandbox signs their impressions.
    colorgame::AdBreakNetwork ads(&session.impressions(), options.adSeconds);
    const AdNetworkInstall adInstall(ads);
    session.LoadBootScenes();

    colorgame::ScreenRecorder recorder(host, options.screenshots, Say);
    Say("mouse: click to tap, drag to pan or scroll, wheel to zoom about the pointer (or scroll a "
        "list), ctrl-drag up / down to zoom in / out");
    host.Run(options.frames, [&recorder] { recorder.AfterFrame(); });
    recorder.Finish();
    host.Quit();  // the game saves when it hears of the quit
    // The loop has ended by now, so the session is handed a way to run single frames while it
    // shuts down.
    session.Shutdown([&host] { host.engine().RunFrame(); });
    Say("saved; goodbye");
    return 0;
}

}  // namespace

int Run(const Options& options) {
    platform::SdlHostBridge bridge;
    // Declared after the bridge, so it is destroyed first and its pointer to the bridge stays
    // valid.
    std::unique_ptr<colorgame::AppHost> host;
    try {
        colorgame::AppHost::Options hostOptions;
        hostOptions.bridge = &bridge;
        host = std::make_unique<colorgame::AppHost>(hostOptions);
    } catch (const colorgame::NoWindow& error) {
        std::fprintf(stderr, "colorgame: %s\n", error.what());
        return kNoWindow;
    }
    GameLog::Current().echoToStdout = false;
    return Play(options, *host, bridge);
}

}  // namespace desktop
