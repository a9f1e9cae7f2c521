// Fuzzes the view template loader: a template's text is parsed and its tree built under a
// canvas, laid out, copied as grid cells are, and run for a frame, in a fresh World each time.
// Templates name game item kinds that live in the screens' libraries; those get stand-ins
// that add nothing, so a seed's tree builds past them. The engine's and the game's common
// widget kinds are the real ones.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/UI.h"
#include "fuzz/support/QuietWorld.h"
#include "game/ui/PanelViewLoader.h"
#include "game/ui/UIWidgets.h"

namespace {

constexpr const char* standIns[] = {"DailyDividenItem",
                                    "DailyItem",
                                    "TextItem",
                                    "DailyTaskItem",
                                    "AchievementItem",
                                    "VideoPlayer",
                                    "WithdrawalRerodItem",
                                    "UiMainItem",
                                    "TextTipItem",
                                    "PurseItem",
                                    "MyGridItemViewsHolder",
                                    "MinePanelItem",
                                    "MinePanelGridAdapter",
                                    "MainPanelGridAdapter",
                                    "LoadingSpinner",
                                    "ColorItem",
                                    "ColorGridAdapter",
                                    "Bubble"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterUiKinds();
    for (const char* kind : standIns) {
        if (!engine::ui::ViewBuilder::HasKind(kind)) {
            engine::ui::ViewBuilder::RegisterKind(kind,
                                                  [](engine::Node*, const nlohmann::json&) {});
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::ui;
    fuzz::QuietWorld world;
    engine::Node* canvasNode = engine::Node::Create("Canvas");
    canvasNode->AddComponent<Canvas>();
    PanelViewLoader::LoadPalette();
    double now = 0;
    engine::Engine::Current().loop().RunFrameAt(now);
    try {
        const auto view = ViewTemplate::Parse(
            std::string(reinterpret_cast<const char*>(data), size), "Fuzz.json");
        engine::Node* root = ViewBuilder::Build(*view, canvasNode);
        UISystem::Current().LayoutAll();
        ViewBuilder::Instantiate(root, canvasNode);
        UISystem::Current().LayoutAll();
    } catch (const TemplateError&) {
        // The game logs the error and the panel does not open.
    }
    engine::Engine::Current().loop().RunFrameAt(now += 0.02);
    return 0;
}
