/*
 * Runs the game from the sample catalogue on disk, either in a desktop window or headless under a
 * script. Both ways create a World, attach a renderer and then call Game::Start, which fills the
 * picture cache, feeds the catalogue manager a package list made from the manifest, builds the
 * camera, picture scene and input, and opens the main panel. After that the window loop draws
 * frames until it is closed or reaches its frame limit, while the headless run lets RunScript
 * drive the host's clock and touches. The services are reached through Current() and Instance(),
 * so the World has to exist before Start and outlive the Game.
 */
#include "apps/colorgame/Offline.h"
#include "apps/colorgame/AppShared.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/AppPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ViewTemplate.h"
#include "game/catalogue/UiMainDataMgr.h"
#include "game/coloring/PictureLoader.h"
#include "game/coloring/scene/CSaveImage.h"
#include "game/coloring/scene/InputRoot.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/screens/main/PaintRootAdapter.h"
#include "game/screens/main/PicShowPanel.h"
#include "game/screens/main/UiMainPanel.h"
#include "game/ui/PanelViewLoader.h"
#include "game/ui/UIManager.h"
#include "platform/egl/HeadlessGraphics.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/image/ImageCodecs.h"
#include "platform/posix/PosixFiles.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/text/FreeTypeFont.h"

namespace offline {

namespace {

namespace fs = std::filesystem;

// Addresses of the sample pictures; the files are put in the picture cache under these names,
// so the loader finds them there and never goes to the network.
const char* const kBaseUrl = "http://offline.invalid/catalogue/";

// The script is read only by the headless run and the frame count only by the window run, where 0
// means no limit.
struct Options {
    bool offline = false;
    bool headless = false;
    std::string script;
    int frames = 0;
};

// The business package list the coloring resource service would send, made from the manifest:
// one package per picture so that each keeps its own rarity.
std::string PackageListFromManifest(const fs::path& catalogueDir) {
    // A missing manifest throws, and so does a picture without a required key; both run functions
    // catch it, print the message and return 1.
    std::ifstream in(catalogueDir / "manifest.json");
    if (!in) {
        throw std::runtime_error("no manifest in " + catalogueDir.string());
    }
    const nlohmann::json manifest = nlohmann::json::parse(in);
    nlohmann::json packages = nlohmann::json::array();
    for (const nlohmann::json& p : manifest.at("pictures")) {
        // The manifest holds relative names. They have to read "pictures/" plus the file name,
        // because FillPictureCache builds its addresses that way and a different address would
        // lead to a different cache file.
        auto url = [&](const char* key) { return kBaseUrl + p.at(key).get<std::string>(); };
        // at() makes a key required, value() gives it a default. A picture may leave out
        // colorCount, sequence and qualityGrade, but not its code, cId, blockCount or the four
        // file names.
        nlohmann::json snapshot = {{"updateTime", "2026-01-01 00:00:00"},
                                   {"deleted", 0},
                                   {"code", p.at("code")},
                                   {"cId", p.at("cId")},
                                   {"colorCount", p.value("colorCount", 0)},
                                   {"blockCount", p.at("blockCount")},
                                   {"jvg", url("jvg")},
                                   {"less", url("less")},
                                   {"di", url("di")},
                                   {"line", url("line")}};
        packages.push_back(
            {{"deleted", 0},
             {"status", "1"},
             {"sequence", p.value("sequence", 0)},
             {"payTypeCode", "free"},
             {"qualityGrade", p.value("qualityGrade", "normal")},
             {"resourceContents", nlohmann::json::array({{{"contentSnapshot", snapshot}}})}});
    }
    return nlohmann::json{{"data", {{"businessPackage", packages}}}, {"timestamp", "offline"}}
        .dump();
}

// Copies the sample pictures into the picture cache (once).
void FillPictureCache(const fs::path& catalogueDir) {
    // The address built here must equal the one PackageListFromManifest gives for the same file,
    // since the cache path is worked out from the address and not from the source path.
    for (const auto& entry : fs::directory_iterator(catalogueDir / "pictures")) {
        const std::string url =
            kBaseUrl + std::string("pictures/") + entry.path().filename().string();
        const fs::path target = Tools::ReplaceFileStart(PictureLoader::CachePath(url));
        // A file already in the cache is kept even if the sample has changed since. A headless run
        // begins with an empty data directory, so this matters to the window run, which keeps its
        // data.
        if (!fs::exists(target)) {
            fs::create_directories(target.parent_path());
            fs::copy_file(entry.path(), target);
        }
    }
}

using appshared::Fonts;

// The game in the current World: services, the picture scene and the main panel.
struct Game {
    // Lent by address to the asset store, the picture loader, CSaveImage and the paint root
    // adapter, so the Game must stay alive and in place while these are in use.
    platform::StdImageCodec codec;
    engine::Camera* camera = nullptr;
    InputRoot* input = nullptr;
    UiMainPanel* panel = nullptr;

    // The order matters: codecs and file storage are installed first, then the cache is filled and
    // the player data and catalogue are set up, then the scene is built. The panel opens last,
    // when the things it shows and the picture scene are there.
    void Start(Fonts& fonts) {
        // The text system keeps pointers into fonts, which the caller therefore creates outside
        // the Game.
        if (fonts.font) {
            engine::TextSystem::Current().SetBackend(fonts.font.get(), &fonts.breaker);
        }
        StoreBackend::InstallFiles(std::make_unique<platform::PosixFiles>());
        engine::AssetStore::Current().SetImageCodec(&codec);
        PictureLoader::Install(nullptr, &codec);
        CSaveImage::SetCodec(&codec);
        PanelViewLoader::LoadPalette();

        const fs::path catalogueDir = fs::path(engine::ui::AssetsDirectory()) / "catalogue";
        // Has to come before the panel opens, because the loader is meant to find each picture in
        // the cache.
        FillPictureCache(catalogueDir);
        PlayerDataMgr::Instance().OnInitData();
        TaskPanelDataMgr::Instance().LoadLevelConfig();
        UiMainDataMgr::Instance().OnInit(PackageListFromManifest(catalogueDir), "");

        engine::Node* camNode = engine::Node::Create("mainCamera");
        camNode->SetLocalPosition({0, 0, -12});
        camera = camNode->AddComponent<engine::Camera>();
        camera->backgroundColor = engine::Color{1.0f, 0.965f, 0.898f, 1};
        PaintRoot* paint = engine::Node::Create("PaintRoot")->AddComponent<PaintRoot>();
        paint->SetCamera(camera);
        PaintRootPort::Install(std::make_unique<PaintRootAdapter>(&codec));
        input = engine::Node::Create("InputRoot")->AddComponent<InputRoot>();
        input->paintRoot = paint;
        input->InitInputRoot();
        // A touch on a widget belongs to the widget, not to the picture.
        input->tapClaimed =
            engine::Delegate<bool(engine::Vector2)>::Keyed(this, [](engine::Vector2 p) {
                // Any widget found under the point claims the tap; a null result leaves it to the
                // picture.
                return engine::ui::EventSystem::Current().Raycast(p) != nullptr;
            });
        // Kept so that the script's find command can press the panel's button directly.
        panel = UIManager::Instance()->OpenPanel<UiMainPanel>();
    }
};

// Splits at semicolons and line breaks and keeps empty pieces: "tap;;back" gives "tap", "" and
// "back". RunScript skips the empty ones, so a trailing semicolon does no harm.
std::vector<std::string> SplitScript(const std::string& script) {
    std::vector<std::string> out;
    std::string line;
    for (char c : script) {
        if (c == ';' || c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    out.push_back(line);
    return out;
}

// Commands: wait S | tap [X Y] | taps N | back | find | open N (catalogue cell N, from 1) |
// viewer continue|close|delete|download | screenshot FILE
int RunScript(platform::HeadlessHost& host, Game& game, const std::string& script) {
    engine::RenderSystem& render = engine::RenderSystem::Current();
    // Where a tap without coordinates lands. On the headless screen of 1440 by 2560 this is (720,
    // 1152), a little off the middle in height.
    const float cx = static_cast<float>(render.screenWidth()) * 0.5f;
    const float cy = static_cast<float>(render.screenHeight()) * 0.45f;
    for (const std::string& line : SplitScript(script)) {
        std::istringstream words(line);
        std::string cmd;
        if (!(words >> cmd)) {
            continue;
        }
        if (cmd == "wait") {
            double seconds = 0;
            // An argument that is left out keeps the value set before the read, here and in the
            // commands below, so a bare "wait" advances 0 seconds.
            words >> seconds;
            host.Advance(seconds);
        } else if (cmd == "tap" || cmd == "taps") {
            int count = 1;
            float x = cx, y = cy;
            if (cmd == "taps") {
                words >> count;
            } else {
                words >> x >> y;
            }
            // Each tap gets its own 0.4 seconds of game time, so "taps 3" moves the clock on by
            // 1.2 seconds.
            for (int i = 0; i < count; ++i) {
                host.touches().Tap({x, y});
                host.Advance(0.4);
            }
        } else if (cmd == "back") {
            // Sends the event itself instead of touching a button, then lets the listeners'
            // effects run for 0.1 seconds.
            EventManager::OnBackMainPanel().BroadCastEvent();
            host.Advance(0.1);
        } else if (cmd == "find") {
            game.panel->OnFindBtnClick();
        } else if (cmd == "open") {
            std::size_t n = 1;
            words >> n;
            const auto& all = UiMainDataMgr::Instance().AllData();
            // Cells count from 1, so "open 1" starts all[0]. A number outside the list is passed
            // over without ending the script. No time is advanced here, so a script needs a wait
            // for the picture to load.
            if (n >= 1 && n <= all.size()) {
                EventManager::OnGmameStart().BroadCastEvent(all[n - 1].get());
            }
        } else if (cmd == "viewer") {
            std::string button;
            words >> button;
            PicShowPanel* viewer = UIManager::Instance()->GetPanel<PicShowPanel>();
            // A button press makes sense only on an open viewer; otherwise the script stops and
            // the run returns 1. An unknown button name does nothing and the script goes on.
            if (!viewer || !viewer->isOpen()) {
                std::fprintf(stderr, "colorgame: the viewer is not open\n");
                return 1;
            }
            if (button == "continue") {
                viewer->OnContinueBtnClick();
            } else if (button == "close") {
                viewer->OnCloseBtnClick();
            } else if (button == "delete") {
                viewer->OnDeleteBtnClick();
            } else if (button == "download") {
                viewer->OnDownloadBtnClick();
            }
        } else if (cmd == "screenshot") {
            std::string path;
            words >> path;
            // One more frame is drawn so that the image includes what the commands just before it
            // changed.
            host.RunFrames(1);
            if (!appshared::WriteOpaquePng(render.ReadScreen(), path)) {
                std::fprintf(stderr, "colorgame: cannot write %s\n", path.c_str());
                return 1;
            }
            std::printf("colorgame: wrote %s\n", path.c_str());
        } else {
            // A mistyped command ends the script at once, so later screenshots are not taken from
            // a state the script did not intend.
            std::fprintf(stderr, "colorgame: unknown script command '%s'\n", cmd.c_str());
            return 1;
        }
    }
    return 0;
}

using appshared::LoadFonts;

int RunHeadless(const Options& options) {
    platform::HeadlessGraphics graphics;
    // Not an error: the script still runs and its commands still decide the exit status.
    if (!graphics.HasGpu()) {
        std::fprintf(stderr, "colorgame: no GPU renderer (%s); screenshots will be blank\n",
                     graphics.Reason().c_str());
    }
    std::unique_ptr<Fonts> fonts = LoadFonts();
    int status = 0;
    {
        // The World and the host live in this inner block so that they are gone before the fonts
        // and the graphics, which they use, are destroyed.
        engine::World world;
        platform::HeadlessHost host{engine::Engine::Current()};
        engine::RenderSystem& render = engine::RenderSystem::Current();
        render.SetRenderer(&graphics.GetRenderer());
        render.SetScreenSize(1440, 2560);
        // A scripted run starts from a fresh install every time, so it always tells the same story.
        const fs::path data =
            fs::temp_directory_path() / ("colorgame-offline-" + std::to_string(::getpid()));
        // The process id keeps runs at the same time apart; emptying the directory first removes
        // what an earlier process with the same id may have left. The path is set before
        // Game::Start, which fills the cache and loads the player data.
        fs::remove_all(data);
        engine::AppPaths::Current().dataDirectory = data.string();
        try {
            Game game;
            game.Start(*fonts);
            host.Advance(1.5);  // the first picture loads and builds
            status = RunScript(host, game, options.script);
            // Also reached when the script failed with status 1, but not when something threw. The
            // extra frame runs while the Game still exists.
            PaintRoot::Instance()->Clear();
            host.RunFrames(1);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "colorgame: %s\n", error.what());
            status = 1;
        }
        render.SetRenderer(nullptr);
        // Taking the error code keeps a failed clean-up from throwing and leaves the script's
        // status as it is.
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
    return status;
}

int RunWindow(const Options& options) {
    try {
        // Locals are destroyed in reverse order, so the World goes first, then the fonts and the
        // renderer, and the window last.
        platform::SdlWindow window("colorgame");
        platform::GlesRenderer renderer(platform::GlesRenderer::Screen::DefaultFramebuffer);
        std::unique_ptr<Fonts> fonts = LoadFonts();
        engine::World world;
        engine::Engine& engine = engine::Engine::Current();
        engine::RenderSystem& render = engine::RenderSystem::Current();
        render.SetRenderer(&renderer);
        render.SetScreenSize(window.drawableWidth(), window.drawableHeight());
        // The window is both the source of touches and the clock of the loop, the two roles the
        // headless host plays in a scripted run.
        engine::input::InputSystem::Current().SetSource(&window);
        engine::input::InputSystem::Current().gestures().SetDpi(window.dpi());
        engine.loop().SetClock(&window);
        Game game;
        game.Start(*fonts);
        // With a limit of 3 the frames 0, 1 and 2 are drawn; a limit of 0 runs until PumpEvents
        // reports the end.
        for (int frame = 0; options.frames <= 0 || frame < options.frames; ++frame) {
            if (!window.PumpEvents()) {
                break;
            }
            // Read anew each frame to follow resizing, and kept at 1 or more so that nothing
            // divides by a zero size.
            render.SetScreenSize(std::max(1, window.drawableWidth()),
                                 std::max(1, window.drawableHeight()));
            engine.loop().Frame();
            window.SwapBuffers();
        }
        // Saved while the World and its managers still exist. The headless run has no such step,
        // as it deletes its data directory.
        UiMainDataMgr::Instance().SaveMainData();
        PaintRoot::Instance()->Clear();
        engine::input::InputSystem::Current().SetSource(nullptr);
        render.SetRenderer(nullptr);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "colorgame: %s\n", error.what());
        return 1;
    }
}

}  // namespace

// Arguments it does not know are skipped. An option that needs a value is also skipped when it
// comes last.
int RunFromCommandLine(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--offline") {
            options.offline = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--script" && i + 1 < argc) {
            options.script = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::max(0, std::atoi(argv[++i]));
        }
    }
    // Checked before anything is created, so the caller can go on to try another mode after -1.
    if (!options.offline) {
        return -1;
    }
    return options.headless ? RunHeadless(options) : RunWindow(options);
}

}  // namespace offline
