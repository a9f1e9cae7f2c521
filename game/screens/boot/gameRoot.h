#pragma once
// The application root of the main scene: downloads the remote configuration, opens the login
// panel, runs the start-up pop-up queue once the reward HUD is up, tracks the screens the
// player is in for the exit report, saves on focus loss, pause and quit, and receives the host
// application's WeChat authorisation result.
// The boot (this folder) may use every game library below the screens, and screens/main.

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/render/Camera.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/core/Singleton.h"

class PaintRoot;
class InputRoot;

class gameRoot : public Singleton<gameRoot> {
public:
    gameRoot() = default;
    ~gameRoot() override;

    int mem = 0;
    engine::Camera* mainCamera = nullptr;
    engine::Camera* saveCamera = nullptr;
    PaintRoot* paintRoot = nullptr;
    InputRoot* inputRoot = nullptr;
    engine::Node* Finger = nullptr;
    engine::Node* SplashObj = nullptr;
    std::vector<std::string> freeChannel;
    std::vector<double> ecpmConmparedValues;
    std::vector<std::string> attributionCodes;
    std::vector<std::string> m_EndPosList;
    bool m_IsAdsPlaying = false;
    bool m_Pause = false;
    float widthHeightRateMin = 0.75f;
    float widthHeightRateMax = 0.45f;
    float cameraFieldMin = 60.0f;
    float cameraFieldMax = 44.0f;
    std::deque<engine::Action> m_OtherPanelQueue;
    static inline const std::array<const char*, 3> grouping = {"A", "B", "C"};

    bool MemLite() const { return mem <= 1024; }

    // Field of view for a screen aspect (width / height).
    static float FieldOfViewFor(float aspect);

    void LoadCdnConfig();
    void HttpCdnConfigCallBack();
    void ShowMainUI();
    void StartEvent();
    // The player's records and the open picture's progress: the autosave, focus loss, quit.
    void SaveData();
    void weChatLogin(const std::string& msg);
    void setCamera();

    void OnAddEndPos(GlobalEnum::AppEndPos pos);
    void OnCloseEndPos();
    void OnCloseEndPosByName(GlobalEnum::AppEndPos pos);
    void OnAdsPlaying(bool obj);
    // The player logs out (the settings panel): save while the identity is there, and stop the
    // autosave until the next login starts it again; then the login panel opens.
    void OnLogOut();
    void OnBackToLogin();
    void OnQueueOpenOtherPanel();
    void OnPanelQueueEnqueue();

    // Set once the configuration callback ran (the login panel is open from then on).
    bool configReady() const { return m_configReady; }

protected:
    // Attaches the services to the events of the libraries below them, makes the analytics
    // facade, the reward bridge and the local save store.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Continue();
    // The start-up real-name check. Until it passes it stays the queue's next step; closed
    // unchecked, it leaves the notice that keeps the game screen shut and leads back to it.
    void RealNameStep();
    void RealNamePassed();
    void RealNameCancelled();
    void DeliverHostMessages();
    // Writes the catalogue's saved list while a picture is open, so its painting outlives the
    // process.
    void SaveOpenPicture();

    std::vector<GlobalEnum::AppEndPos> m_EndPosValues;  // beside m_EndPosList, for the report
    bool m_configReady = false;
    bool m_queueAttached = false;
    bool m_realNameShown = false;
};
