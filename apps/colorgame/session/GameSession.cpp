#include "apps/colorgame/session/GameSession.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "apps/sandbox/AdService.h"
#include "apps/sandbox/Server.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/AppPaths.h"
#include "engine/ui/ViewTemplate.h"
#include "engine/video/VideoBackend.h"
#include "game/analytics/CAnalytics.h"
#include "game/coloring/PictureLoader.h"
#include "game/coloring/scene/CSaveImage.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/config/DeploymentSettings.h"
#include "game/net/CWebRequest.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/globalData.h"
#include "game/screens/boot/BootScenes.h"
#include "game/screens/main/ReplayExport.h"
#include "game/ui/PanelViewLoader.h"
#include "platform/ffmpeg/FfmpegVideoCodec.h"
#include "platform/ffmpeg/FfmpegVideoEncoder.h"
#include "platform/posix/FilePrefs.h"
#include "platform/posix/PosixFiles.h"

namespace colorgame {
namespace {

namespace fs = std::filesystem;

// How long the shutdown waits for answers to requests still in flight.
constexpr std::chrono::seconds kAnswerWait{2};

// True when the settings name a game server other than the default local address, which is
// where the stand-alone sandbox listens; that one is replaced by the embedded backend.
bool ServerConfigured(const DeploymentSettings& settings) {
    return settings.formalUrl != DeploymentSettings{}.formalUrl;
}

// The sandbox account of this installation: made once, kept in the preferences (under the
// key the first host that made it used).
std::string InstallationCode(platform::Prefs& prefs) {
    std::string code = prefs.GetString("autoplay_account");
    if (code.empty()) {
        std::random_device seed;
        code = "player" + std::to_string(seed() % 1000000000u);
        prefs.SetString("autoplay_account", code);
        prefs.Save();
    }
    return code;
}

}  // namespace

GameSession::GameSession(Log log) : m_log(std::move(log)) {
    if (!m_log) {
        m_log = [](const std::string&) {};
    }
    const fs::path dataDir = engine::AppPaths::Current().dataDirectory;
    fs::create_directories(dataDir);
    m_log("data directory " + dataDir.string());
    m_analytics = std::make_unique<platform::FileAnalyticsSink>(
        platform::FileAnalyticsSink::PathIn(dataDir.string()));
    CAnalytics::SetSink(m_analytics.get());

    StoreBackend::InstallFiles(std::make_unique<platform::PosixFiles>());
    StoreBackend::InstallPrefs(std::make_unique<platform::FilePrefs>(
        (dataDir / "prefs.json").string(), std::make_unique<platform::PosixFiles>()));
    StartServer();

    CWebRequest::InstallHttpClient(&m_client, &m_codec);
    m_impressions = std::make_unique<platform::ImpressionService>(
        m_client, globalData::formalUrl() + sandbox::kAdImpressionPath);
    engine::AssetStore::Current().SetImageCodec(&m_codec);
    // For the whole process: a clip's worker may still be opening it when the session ends.
    static const platform::FfmpegVideoCodec video;
    engine::video::VideoBackend::Current().codec = &video;
    static const platform::FfmpegVideoEncoder videoEncoder;
    ReplayExport::SetEncoder(&videoEncoder);
    PictureLoader::Install(&m_client, &m_codec);
    CSaveImage::SetCodec(&m_codec);
    PanelViewLoader::LoadPalette();
    m_accountCode = InstallationCode(StoreBackend::Prefs());
}

GameSession::~GameSession() {
    try {
        Shutdown({});
    } catch (const std::exception& error) {
        m_log(std::string("shutdown: ") + error.what());
    }
    // The World may outlive the session: it must not keep writing to a sink that is gone.
    if (CAnalytics::Sink() == m_analytics.get()) {
        CAnalytics::SetSink(nullptr);
    }
}

void GameSession::StartServer() {
    const fs::path assetsDir = engine::ui::AssetsDirectory();
    DeploymentSettings& settings = InstallDeploymentSettings(assetsDir);
    if (ServerConfigured(settings)) {
        m_log("game server from the settings: " + settings.formalUrl);
    } else {
        const fs::path dataDir = engine::AppPaths::Current().dataDirectory;
        auto serverOptions = sandbox::RepositoryOptions(fs::path(assetsDir).parent_path());
        serverOptions.database = (dataDir / "sandbox.db").string();
        m_server = std::make_unique<sandbox::Server>(serverOptions);
        // The same port as last time where possible: the saved catalogue keeps the picture
        // addresses it was given.
        platform::Prefs& prefs = StoreBackend::Prefs();
        const int lastPort = prefs.GetInt("sandbox_port", 0);
        int port = 0;
        try {
            port = m_server->Start(lastPort);
        } catch (const std::runtime_error&) {
            port = m_server->Start(0);
        }
        if (port != lastPort) {
            prefs.SetInt("sandbox_port", port);
            prefs.Save();
        }
        settings = m_server->ClientSettings(settings);
        m_log("embedded sandbox backend on " + m_server->BaseUrl());
    }
    m_client.SetCaFile(settings.caFile);
    globalData::formalUrl() = settings.formalUrl;
    globalData::briselResUrl() = settings.briselResUrl;
    globalData::MobDNAUrlHead() = settings.MobDNAUrlHead;
    globalData::resUrl() = settings.resUrl;
}

void GameSession::LoadBootScenes() {
    BootScenes::Register(&m_codec);
    BootScenes::LoadFirst();
}

void GameSession::Shutdown(const std::function<void()>& runFrame) {
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    StoreBackend::Prefs().Save();
    if (PaintRoot* paint = PaintRoot::Instance()) {
        paint->Clear();
    }
    if (runFrame) {
        runFrame();
    }
    // What the quit sent (the records) gets a moment to be answered. Then the client lets go
    // of its kept-alive connections: the server's stop would otherwise wait for them to time
    // out, seconds after the window has closed.
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    while (m_client.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        m_client.WaitForActivity(50);
        m_client.Poll();
    }
    CWebRequest::InstallHttpClient(nullptr);
    m_client.CloseConnections();
    if (m_server) {
        m_server->Stop();
    }
}

}  // namespace colorgame
