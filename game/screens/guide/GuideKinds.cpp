/*
 * Registers the guide's panel controller and its video widget with the view builder, so that view
 * templates can name them.
 */
#include <nlohmann/json.hpp>

#include "engine/ui/ViewTemplate.h"
#include "engine/video/VideoPlayer.h"
#include "game/screens/guide/GuidePanel.h"

namespace {

// "VideoPlayer": a clip player; "loop" (default true).
void BuildVideoPlayer(engine::Node* node, const nlohmann::json& params) {
    auto* player = node->AddComponent<engine::video::VideoPlayer>();
    // A missing key gives true, while a value that is not a boolean makes the JSON library throw.
    player->isLooping = params.value("loop", true);
}

}  // namespace

void RegisterGuideKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<GuidePanelCtrl>("GuidePanelCtrl");
    engine::ui::ViewBuilder::RegisterKind("VideoPlayer", &BuildVideoPlayer);
}
