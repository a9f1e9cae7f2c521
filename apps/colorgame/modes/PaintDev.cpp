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
    std::unique_ptr<MainItemData> entry;
};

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
    CSaveImage::SetCodec(&codec);

    MainItemSaveData save;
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
    s.palette->Init(s.paint);
    s.input->tapClaimed =
        engine::Delegate<bool(engine::Vector2)>::Bind<&PaintDevPalette::Claim>(s.palette);
    return s;
}

// Commands besides wait, tap and screenshot: select N | longpress X Y | hint | zoom F
void AddCommands(colorgame::ScriptRunner& script, colorgame::AppHost& host, Session& s) {
    script.Add("select", [&s](std::istringstream& words) {
        int n = 0;
        words >> n;
        s.palette->Select(n - 1);
        return true;
    });
    script.Add("longpress", [&script, &host](std::istringstream& words) {
        engine::Vector2 at = script.tapCentre();
        words >> at.x >> at.y;
        host.headlessHost().touches().LongPress({at.x, at.y}, 0.8);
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

int RunHeadless(const Options& options) {
    const platform::StdImageCodec codec;
    colorgame::AppHost::Options hostOptions;
    hostOptions.headless = true;
    hostOptions.width = 1440;
    hostOptions.height = 2560;
    colorgame::AppHost host(hostOptions);
    Session s = Open(options, codec);
    host.headlessHost().Advance(0.5);  // pieces of the first colours
    colorgame::ScriptRunner script(host, colorgame::ScriptRunner::Options{});
    AddCommands(script, host, s);
    const int status = script.Run(options.script);
    s.paint->Clear();
    host.headlessHost().RunFrames(1);
    return status;
}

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

int Run(const Options& options) {
    return options.headless ? RunHeadless(options) : RunWindow(options);
}

}  // namespace paintdev
