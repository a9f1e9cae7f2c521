// The authoring entry: one picture from files, painted in the window or by a headless script.
#include "apps/colorgame/PaintDev.h"
#include "apps/colorgame/AppShared.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/colorgame/PaintDevPalette.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "game/catalogue/MainItemData.h"
#include "game/coloring/PictureReader.h"
#include "game/coloring/scene/CSaveImage.h"
#include "game/coloring/scene/InputRoot.h"
#include "game/coloring/scene/PaintRoot.h"
#include "platform/egl/HeadlessGraphics.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/image/ImageCodecs.h"
#include "platform/sdl/SdlWindow.h"

namespace paintdev {
namespace {

// An empty jvg means this mode was not asked for; base is then required with it. The script is
// used only by the headless run, and frames only by the window run, with 0 for no limit.
struct Options {
    std::string jvg;
    std::string base;
    std::string script;
    bool headless = false;
    int frames = 0;
};

// Returns the whole file unchanged, or an empty vector for an empty file. A file that cannot be
// opened throws, which the run functions turn into exit code 1.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using appshared::WritePng;

// Everything one painting session needs, in the current World.
struct Session {
    // The four raw pointers belong to nodes in the World and are not freed here.
    engine::Camera* camera = nullptr;
    PaintRoot* paint = nullptr;
    InputRoot* input = nullptr;
    PaintDevPalette* palette = nullptr;
    // Owned here, while the paint root holds a plain pointer to it, so the Session must live as
    // long as the picture is painted. Moving the Session is fine, since the item itself stays at
    // the same address.
    std::unique_ptr<MainItemData> entry;
};

// The codec's address is handed on to CSaveImage, so it must outlive this call; both callers
// declare it before the World.
Session Open(const Options& options, const platform::ImageCodec& codec) {
    Session s;
    // Both files are read and decoded before the first node is created, so a bad path throws with
    // the scene still empty.
    std::shared_ptr<SvgHead> head = PictureReader::ReadFile(ReadBytes(options.jvg));
    auto base = std::make_shared<engine::Texture>(codec.Decode(ReadBytes(options.base)));

    engine::Node* camNode = engine::Node::Create("mainCamera");
    camNode->SetLocalPosition({0, 0, -12});
    s.camera = camNode->AddComponent<engine::Camera>();
    s.camera->backgroundColor = engine::Color{0.96f, 0.95f, 0.92f, 1};

    engine::Node* paintNode = engine::Node::Create("PaintRoot");
    s.paint = paintNode->AddComponent<PaintRoot>();
    s.paint->SetCamera(s.camera);
    CSaveImage::SetCodec(&codec);

    MainItemSaveData save;
    // The picture's code is the file name without folder and extension: "art/cat.jvg" gives "cat".
    // The block count comes from the parsed file, as there is no catalogue entry to supply it.
    save.ContentResData.code = std::filesystem::path(options.jvg).stem().string();
    save.ContentResData.blockCount = head->allBlockCount;
    s.entry = std::make_unique<MainItemData>(save);

    s.input = engine::Node::Create("InputRoot")->AddComponent<InputRoot>();
    s.input->paintRoot = s.paint;
    s.input->InitInputRoot();

    // The same steps as a picture arriving from the server, without the downloads.
    s.paint->CurItemData = s.entry.get();
    s.paint->theTexture = base;
    s.paint->CalculateNumberOfCoats(head->allBlockCount);
    s.paint->CallbackLoadXML(head);
    s.paint->CheckSizeText(1.0f);
    s.paint->BeginLoadPiece();
    s.paint->needMustSavePic = true;

    // Made after the picture has been handed over, because Init takes the paint root and the
    // camera.
    s.palette = engine::Node::Create("palette")->AddComponent<PaintDevPalette>();
    s.palette->Init(s.paint, s.camera);
    // Lets the palette claim a tap before it counts as one on the picture.
    s.input->tapClaimed =
        engine::Delegate<bool(engine::Vector2)>::Bind<&PaintDevPalette::Claim>(s.palette);
    return s;
}

// Cuts at semicolons and line breaks. The last piece is added even when empty, and RunScript skips
// blank ones.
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

// Commands: select N | tap [X Y] | longpress X Y | hint | zoom F | wait S | screenshot FILE
int RunScript(platform::HeadlessHost& host, Session& s, const std::string& script) {
    engine::RenderSystem& render = engine::RenderSystem::Current();
    // The middle of the screen, (720, 1280) in the headless run, serves as the default touch point
    // and as the centre for zoom.
    const float cx = static_cast<float>(render.screenWidth()) * 0.5f;
    const float cy = static_cast<float>(render.screenHeight()) * 0.5f;
    for (const std::string& line : SplitScript(script)) {
        std::istringstream words(line);
        std::string cmd;
        if (!(words >> cmd)) {
            continue;
        }
        if (cmd == "select") {
            int n = 0;
            words >> n;
            // Scripts count colours from 1 and the palette from 0, so "select 1" becomes
            // Select(0).
            s.palette->Select(n - 1);
        } else if (cmd == "tap") {
            float x = cx, y = cy;
            // Coordinates left out keep the centre: "tap 300" on the headless screen touches (300,
            // 1280).
            words >> x >> y;
            host.touches().Tap({x, y});
            host.Advance(0.2);
        } else if (cmd == "longpress") {
            float x = cx, y = cy;
            words >> x >> y;
            // The clock then moves 1.0 seconds, 0.2 more than the press is given, so that the next
            // command does not fall within it.
            host.touches().LongPress({x, y}, 0.8);
            host.Advance(1.0);
        } else if (cmd == "hint") {
            // Neither hint nor zoom advances the clock, so a script needs a wait to let their
            // effect play out.
            s.paint->hint(1);
        } else if (cmd == "zoom") {
            float f = 1;
            words >> f;
            s.paint->scaleTarget(f, {cx, cy, 0});
        } else if (cmd == "wait") {
            double seconds = 0;
            words >> seconds;
            host.Advance(seconds);
        } else if (cmd == "screenshot") {
            std::string path;
            words >> path;
            // Draws the state left by the earlier commands before the screen is read back.
            host.RunFrames(1);
            if (!WritePng(render.ReadScreen(), path)) {
                std::fprintf(stderr, "colorgame: cannot write %s\n", path.c_str());
                return 1;
            }
            std::printf("colorgame: wrote %s\n", path.c_str());
        } else {
            // Stops here with status 1; the commands after it do not run.
            std::fprintf(stderr, "colorgame: unknown script command '%s'\n", cmd.c_str());
            return 1;
        }
    }
    return 0;
}

int RunHeadless(const Options& options) {
    platform::HeadlessGraphics graphics;
    // The run goes on without a GPU, so a script can still be checked for errors.
    if (!graphics.HasGpu()) {
        std::fprintf(stderr, "colorgame: no GPU renderer (%s); screenshots will be blank\n",
                     graphics.Reason().c_str());
    }
    // Declared outside the block below so that it outlives the World whose painting code uses it.
    const platform::StdImageCodec codec;
    int status = 0;
    {
        engine::World world;
        platform::HeadlessHost host{engine::Engine::Current()};
        engine::RenderSystem& render = engine::RenderSystem::Current();
        render.SetRenderer(&graphics.GetRenderer());
        render.SetScreenSize(1440, 2560);
        try {
            Session s = Open(options, codec);
            // Time passes only when the host is told to advance, so loading needs this before the
            // first command.
            host.Advance(0.5);  // pieces of the first colours
            status = RunScript(host, s, options.script);
            // Clear and the last frame run inside the try, while the Session still owns the item
            // the paint root points to.
            s.paint->Clear();
            host.RunFrames(1);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "colorgame: %s\n", error.what());
            status = 1;
        }
        render.SetRenderer(nullptr);
    }
    return status;
}

int RunWindow(const Options& options) {
    try {
        platform::SdlWindow window("colorgame - paint");
        platform::GlesRenderer renderer(platform::GlesRenderer::Screen::DefaultFramebuffer);
        const platform::StdImageCodec codec;
        // Declared after the window, renderer and codec, and so destroyed before them.
        engine::World world;
        engine::Engine& engine = engine::Engine::Current();
        engine::RenderSystem& render = engine::RenderSystem::Current();
        render.SetRenderer(&renderer);
        render.SetScreenSize(window.drawableWidth(), window.drawableHeight());
        engine::input::InputSystem::Current().SetSource(&window);
        engine::input::InputSystem::Current().gestures().SetDpi(window.dpi());
        engine.loop().SetClock(&window);
        Session s = Open(options, codec);
        // A limit above 0 ends the loop after that many frames; otherwise it ends when the window
        // is closed.
        for (int frame = 0; options.frames <= 0 || frame < options.frames; ++frame) {
            if (!window.PumpEvents()) {
                break;
            }
            // The size can change between frames, and the lower bound of 1 keeps a zero size out
            // of the render system.
            render.SetScreenSize(std::max(1, window.drawableWidth()),
                                 std::max(1, window.drawableHeight()));
            engine.loop().Frame();
            window.SwapBuffers();
        }
        // Clears the picture before the input source and the renderer are taken away.
        s.paint->Clear();
        engine::input::InputSystem::Current().SetSource(nullptr);
        render.SetRenderer(nullptr);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "colorgame: %s\n", error.what());
        return 1;
    }
}

}  // namespace

// If an option is given twice, the last value counts. A final "--paint" without a file leaves jvg
// empty and so gives -1.
int RunFromCommandLine(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--paint" && i + 1 < argc) {
            options.jvg = argv[++i];
        } else if (arg == "--base" && i + 1 < argc) {
            options.base = argv[++i];
        } else if (arg == "--script" && i + 1 < argc) {
            options.script = argv[++i];
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::max(0, std::atoi(argv[++i]));
        }
    }
    if (options.jvg.empty()) {
        return -1;
    }
    // Returns 2 for an incomplete command line, apart from 1 for a failed run and -1 for another
    // mode.
    if (options.base.empty()) {
        std::fprintf(stderr, "colorgame: --paint needs --base DI.png\n");
        return 2;
    }
    return options.headless ? RunHeadless(options) : RunWindow(options);
}

}  // namespace paintdev
