// The authoring entry: one picture from files, painted in the window or by a headless script.
#include "apps/colorgame/modes/PaintDev.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/colorgame/host/AppHost.h"
#include "apps/colorgame/modes/PaintDevPalette.h"
#include "apps/colorgame/script/ScriptRunner.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "game/catalogue/MainItemData.h"
#include "game/coloring/PictureReader.h"
#include "game/coloring/scene/CSaveImage.h"
#include "game/coloring/scene/InputRoot.h"
#include "game/coloring/scene/PaintRoot.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/image/ImageCodecs.h"

namespace paintdev {
namespace {

// Reads the whole file into memory. Binary mode and the raw buffer iterators keep every byte,
// whitespace included. A file that can't be opened throws with its path, while an empty one gives
// an empty vector.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything one painting session needs, in the current World.
struct Session {
    engine::Camera* camera = nullptr;
    PaintRoot* paint = nullptr;
    InputRoot* input = nullptr;
    PaintDevPalette* palette = nullptr;
    // Owned here, while PaintRoot holds a plain pointer to the same object in CurItemData. Moving
    // the Session keeps the object's address, but destroying the Session frees it, so the Session
    // has to last as long as the painting does.
    std::unique_ptr<MainItemData> entry;
};

// Builds the scene in dependency order: picture and base texture first, then camera, PaintRoot,
// input and finally the palette. Nodes go into the current World, so the host must exist before
// this is called. Both files are read before the first node is made, so an unreadable path throws
// with no scene half built.
Session Open(const Options& options, const platform::ImageCodec& codec) {
    Session s;
    std::shared_ptr<SvgHead> head = PictureReader::ReadFile(ReadBytes(options.jvg));
    auto base = std::make_shared<engine::Texture>(codec.Decode(ReadBytes(options.base)));

    engine::Node* camNode = engine::Node::Create("mainCamera");
    camNode->SetLocalPosition({0, 0, -12});
    s.camera = camNode->AddComponent<engine::Camera>();
    s.camera->backgroundColor = engine::Color{0.96f, 0.95f, 0.92f, 1};

    engine::Node* paintNode = engine::Node::Create("PaintRoot");
    s.paint = paintNode->AddComponent<PaintRoot>();
    s.paint->SetCamera(s.camera);
    // Hands over the codec's address, not a copy. Both callers declare the codec before the host,
    // so it is destroyed after it.
    CSaveImage::SetCodec(&codec);

    MainItemSaveData save;
    // The picture's code is the file name without folder or extension: "art/cat.jvg" gives "cat".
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

    s.palette = engine::Node::Create("palette")->AddComponent<PaintDevPalette>();
    // Init reads paint->paintGroup once to make its cells, so it comes after the loading calls
    // above.
    s.palette->Init(s.paint);
    s.input->tapClaimed =
        engine::Delegate<bool(engine::Vector2)>::Bind<&PaintDevPalette::Claim>(s.palette);
    return s;
}

// Commands besides wait, tap and screenshot: select N | longpress X Y | hint | zoom F, and for
// recording gestures as they happen: touch X Y | press X Y SECONDS | pinch X Y FROM TO SECONDS
// (queued, the script goes on at once) | record PREFIX COUNT STEP (COUNT screenshots
// PREFIX-000.png ... STEP seconds apart).
void AddCommands(colorgame::ScriptRunner& script, colorgame::AppHost& host, Session& s) {
    // The commands capture script, host and session by reference, so all three must outlive the
    // script run. Arguments that are left out keep their defaults, because reading at the end of
    // the stream leaves the variable alone. A bare "touch" therefore taps the centre.
    script.Add("touch", [&script, &host](std::istringstream& words) {
        engine::Vector2 at = script.tapCentre();
        words >> at.x >> at.y;
        host.headlessHost().touches().Tap({at.x, at.y});
        return true;
    });
    // "press 700 900" holds at (700, 900) for the default 0.8 seconds. A word that isn't a number
    // reads as 0 and stops the reading, so the values after it keep their defaults.
    script.Add("press", [&script, &host](std::istringstream& words) {
        engine::Vector2 at = script.tapCentre();
        double seconds = 0.8;
        words >> at.x >> at.y >> seconds;
        host.headlessHost().touches().LongPress({at.x, at.y}, seconds);
        return true;
    });
    script.Add("pinch", [&script, &host](std::istringstream& words) {
        engine::Vector2 at = script.tapCentre();
        float from = 200.0f;
        float to = 600.0f;
        double seconds = 1.0;
        words >> at.x >> at.y >> from >> to >> seconds;
        host.headlessHost().touches().Pinch({at.x, at.y}, from, to, seconds, 30);
        return true;
    });
    script.Add("record", [&script](std::istringstream& words) {
        std::string prefix;
        int count = 0;
        double step = 0.1;
        words >> prefix >> count >> step;
        // A missing count stays 0 and is refused here. The limit of 1000 keeps the index within
        // 000 to 999, so names have equal length and sort in order.
        if (prefix.empty() || count <= 0 || count > 1000 || step <= 0.0) {
            std::fprintf(stderr, "colorgame: record PREFIX COUNT STEP, got a bad value\n");
            return false;
        }
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "-%03d.png", i);
            // Feeds the file name to the ordinary screenshot command as its argument. "record
            // out/shot 3 0.5" writes out/shot-000.png, -001 and -002, and waits 0.5 seconds after
            // each, the last one included. The first failed shot ends the recording and fails the
            // command.
            std::istringstream shot(prefix + name);
            if (!script.RunCommand("screenshot", shot)) {
                return false;
            }
            script.Wait(step);
        }
        return true;
    });
    script.Add("select", [&s](std::istringstream& words) {
        int n = 0;
        words >> n;
        // Scripts count colours from 1 and groups from 0, so "select 3" picks group 2. Without a
        // number this passes -1, which selects nothing, and the command still succeeds.
        s.palette->Select(n - 1);
        return true;
    });
    script.Add("longpress", [&script, &host](std::istringstream& words) {
        engine::Vector2 at = script.tapCentre();
        words >> at.x >> at.y;
        host.headlessHost().touches().LongPress({at.x, at.y}, 0.8);
        // Unlike "press", this waits longer than the 0.8 second hold, so the finger is up again
        // before the next command runs.
        script.Wait(1.0);
        return true;
    });
    script.Add("hint", [&s](std::istringstream&) {
        s.paint->hint(1);
        return true;
    });
    script.Add("zoom", [&script, &s](std::istringstream& words) {
        float f = 1;
        words >> f;
        const engine::Vector2 centre = script.tapCentre();
        s.paint->scaleTarget(f, {centre.x, centre.y, 0});
        return true;
    });
}

// The script's status becomes the exit code. Locals are destroyed in reverse order: script,
// session, host, codec.
int RunHeadless(const Options& options) {
    const platform::StdImageCodec codec;
    colorgame::AppHost::Options hostOptions;
    hostOptions.headless = true;
    // The same size as the reference resolution set in PaintDevPalette::Init, so the palette's
    // layout units and the script's pixels agree.
    hostOptions.width = 1440;
    hostOptions.height = 2560;
    colorgame::AppHost host(hostOptions);
    Session s = Open(options, codec);
    host.headlessHost().Advance(0.5);  // pieces of the first colours
    colorgame::ScriptRunner script(host, colorgame::ScriptRunner::Options{});
    AddCommands(script, host, s);
    const int status = script.Run(options.script);
    // Clear has to run here, while s.entry is still alive, because the session goes before the
    // host does.
    s.paint->Clear();
    host.headlessHost().RunFrames(1);
    return status;
}

// Reads no script and reports 0 whenever the run ends normally. As in RunHeadless, the codec is
// declared first and the session after the host.
int RunWindow(const Options& options) {
    const platform::StdImageCodec codec;
    colorgame::AppHost::Options hostOptions;
    hostOptions.title = "colorgame - paint";
    colorgame::AppHost host(hostOptions);
    Session s = Open(options, codec);
    host.Run(options.frames);
    s.paint->Clear();
    return 0;
}

}  // namespace

// Nothing is caught here, so an exception from ReadBytes reaches the caller instead of becoming an
// exit code.
int Run(const Options& options) {
    return options.headless ? RunHeadless(options) : RunWindow(options);
}

}  // namespace paintdev
