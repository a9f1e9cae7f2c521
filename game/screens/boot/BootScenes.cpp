#include "game/screens/boot/BootScenes.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ViewTemplate.h"
#include "game/coloring/scene/InputRoot.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/core/MonoMgr.h"
#include "game/framework/pools/CEffectPools.h"
#include "game/framework/utils/Tools.h"
#include "game/screens/boot/SplashADSample.h"
#include "game/screens/boot/TovikLoading.h"
#include "game/screens/boot/gameRoot.h"
#include "game/screens/main/PaintRootAdapter.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIWidgets.h"

namespace {

// A view of one of the boot templates, or null (with a red log line) when it cannot be built.
engine::Node* BuildTemplate(const std::string& name, engine::Node* parent) {
    try {
        auto view = engine::ui::ViewTemplate::LoadFile(engine::ui::AssetsDirectory() + "/ui/" +
                                                       name + ".json");
        return UIBasePanel::BuildView(*view, parent);
    } catch (const std::exception& e) {
        Tools::Debug(GlobalEnum::DebugColor::Red, std::string("view ") + name + ": " + e.what());
        return nullptr;
    }
}

void BuildConsent(engine::Scene& scene) {
    // The routine host and the effect pool live from the first scene on: the routine host
    // makes its node persistent, which keeps the pool with it.
    engine::Node* services = scene.CreateNode("MonoController");
    services->AddComponent<MonoController>();
    services->AddComponent<CEffectPools>();
    engine::Node* root = scene.CreateNode("TovikLoading");
    engine::Node* view = BuildTemplate("TovikLoading", root);
    auto* consent = root->AddComponent<TovikLoading>();
    if (view) {
        consent->BindView(view);
    }
}

void BuildSplash(engine::Scene& scene) {
    engine::Node* root = scene.CreateNode("SplashAd");
    engine::Node* view = BuildTemplate("SplashAd", root);
    auto* splash = root->AddComponent<SplashADSample>();
    splash->_mNextSceneName = BootScenes::MainSceneName;
    splash->notNetObj = view ? view->FindDeep("notNetObj") : nullptr;
}

void BuildMain(engine::Scene& scene) {
    engine::Node* cameraNode = scene.CreateNode("Main Camera");
    auto* mainCamera = cameraNode->AddComponent<engine::Camera>();
    // The game screen's page: the cream of the style guide (#FFF6E5), as behind every panel.
    mainCamera->backgroundColor = engine::Color{1.0f, 0.965f, 0.898f, 1.0f};
    engine::Node* saveNode = scene.CreateNode("SaveCamera");
    auto* saveCamera = saveNode->AddComponent<engine::Camera>();
    saveCamera->SetEnabled(false);

    engine::Node* paintNode = scene.CreateNode("PaintRoot");
    auto* paint = paintNode->AddComponent<PaintRoot>();
    paint->SetCamera(mainCamera);
    engine::Node* inputNode = scene.CreateNode("InputRoot");
    auto* input = inputNode->AddComponent<InputRoot>();
    input->paintRoot = paint;
    // A touch on a widget belongs to the widget, not to the picture.
    input->tapClaimed = engine::Delegate<bool(engine::Vector2)>::Keyed(
        input,
        [](engine::Vector2 p) { return engine::ui::EventSystem::Current().Raycast(p) != nullptr; });
    engine::Node* finger = scene.CreateNode("Finger");

    engine::Node* splash = scene.CreateNode("SplashObj");
    BuildTemplate("SplashAd", splash);

    engine::Node* rootNode = scene.CreateNode("gameRoot");
    auto* root = rootNode->AddComponent<gameRoot>();
    root->mainCamera = mainCamera;
    root->saveCamera = saveCamera;
    root->paintRoot = paint;
    root->inputRoot = input;
    root->Finger = finger;
    root->SplashObj = splash;
}

}  // namespace

void BootScenes::Register(const platform::ImageCodec* codec) {
    RegisterUiKinds();
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    scenes.RegisterScene(TovikLoading::SceneName, BuildConsent);
    scenes.RegisterScene(SplashADSample::SceneName, BuildSplash);
    scenes.RegisterScene(MainSceneName, BuildMain);
    PaintRootPort::Install(std::make_unique<PaintRootAdapter>(codec));
}

void BootScenes::LoadFirst() {
    engine::Engine::Current().scenes().LoadScene(TovikLoading::SceneName);
}
