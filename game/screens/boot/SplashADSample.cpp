/*
 * Holds the splash for a timed wait and then hands over to the scene named in _mNextSceneName.
 * Start sets the timer, OnSplashTime requests the load and raises loadover, and the next Update
 * destroys the splash node. Without a scene name no timer is set and the splash stays.
 */
#include "game/screens/boot/SplashADSample.h"

#include "engine/core/Engine.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/StoreBackend.h"

void SplashADSample::Awake() {
    // Multi-touch stays on: the engine's gesture host has no switch for it, and the main
    // scene needs two fingers.
    if (notNetObj) {
        notNetObj->SetActive(false);
    }
}

void SplashADSample::Start() {
    if (notNetObj) {
        notNetObj->SetActive(false);
    }
    if (_mNextSceneName.empty()) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "请设置下一个要显示的场景名称");
        return;
    }
    openSplashAd = false;
    platform::Prefs& prefs = StoreBackend::Prefs();
    // The key has to be read before the next line writes it; the other way round, the first launch
    // would also wait 1.5 s.
    video_time = prefs.HasKey("isFirst_Pref") ? 1.5f : 0.2f;
    prefs.SetString("isFirst_Pref", "true");
    TimeMgr::Instance()->AddTask(video_time, false,
                                 engine::Action::Bind<&SplashADSample::OnSplashTime>(this));
}

void SplashADSample::OnSplashTime() {
    TimeMgr::Instance()->RemoveTask(engine::Action::Bind<&SplashADSample::OnSplashTime>(this));
    if (openSplashAd) {
        return;
    }
    loadover = true;
    _mAsync = engine::Engine::Current().scenes().LoadScene(_mNextSceneName,
                                                           engine::LoadSceneMode::Additive);
}

void SplashADSample::Update() {
    if (loadover) {
        loadover = false;
        engine::Node::Destroy(node());
    }
}

void SplashADSample::OnDestroy() {
    // The node can go before the wait is over, and the timer must not call a destroyed component.
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::Action::Bind<&SplashADSample::OnSplashTime>(this));
    }
}
