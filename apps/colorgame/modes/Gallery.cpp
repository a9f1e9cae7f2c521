/*
 * Builds the view templates of a folder into hidden pages, then shows them one at a time, saved as
 * PNGs or turned by hand in a window. Both modes create the host first, then a camera and a holder
 * node, then the pages. ShowPage switches a page together with its backdrop, so a page has to be
 * hidden by the same index before the next one is shown. A template that fails to build is left
 * out and makes the exit code 1.
 */
#include "apps/colorgame/modes/Gallery.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "apps/colorgame/host/AppHost.h"
#include "apps/colorgame/modes/GameViewKinds.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/ui/UI.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/image/ImageCodecs.h"
#include "platform/sdl/SdlPlatform.h"

namespace gallery {

namespace {

// One built template. The node is not owned here: it lives in the scene, under the parent given to
// BuildPages.
struct Page {
    std::string name;
    engine::Node* root = nullptr;
    std::vector<std::string> backdrop;  // views drawn under this one, bottom first
};

// Shows or hides a page with the views it is drawn over.
void ShowPage(std::vector<Page>& pages, std::size_t index, bool show) {
    const Page& page = pages[index];
    // The orders climb in steps of 10 towards the page's own 0: with two backdrops the first gets
    // -20 and the second -10. A name without a page still uses up its step.
    int order = -10 * static_cast<int>(page.backdrop.size());
    for (const std::string& name : page.backdrop) {
        for (Page& other : pages) {
            if (other.name == name && &other != &page) {
                other.root->SetActive(show);
                other.root->GetComponent<engine::ui::Canvas>()->sortingOrder = order;
            }
        }
        order += 10;
    }
    // Set on each call, because the page may have been left with a negative order from serving as
    // another page's backdrop.
    page.root->GetComponent<engine::ui::Canvas>()->sortingOrder = 0;
    page.root->SetActive(show);
}

// The template's "preview" part: nodes to show and texts to put in, so that templates whose
// content is filled at run time still look like they will in the game.
void ApplyPreview(const engine::ui::ViewTemplate& view, engine::Node* root) {
    const nlohmann::json& doc = *view.document;
    if (!doc.contains("preview")) {
        return;
    }
    const nlohmann::json& preview = doc["preview"];
    // A missing key falls back to an empty list or object, so a preview may hold just the parts it
    // needs. A name that matches no node is passed over, while a listed name that is not a string
    // throws and makes the whole template count as failed.
    const nlohmann::json activate = preview.value("activate", nlohmann::json::array());
    const nlohmann::json deactivate = preview.value("deactivate", nlohmann::json::array());
    const nlohmann::json texts = preview.value("texts", nlohmann::json::object());
    for (const auto& name : activate) {
        if (engine::Node* n = root->FindDeep(name.get<std::string>())) {
            n->SetActive(true);
        }
    }
    // Comes after the activations, so a node named in both lists ends up hidden.
    for (const auto& name : deactivate) {
        if (engine::Node* n = root->FindDeep(name.get<std::string>())) {
            n->SetActive(false);
        }
    }
    for (const auto& [name, text] : texts.items()) {
        if (engine::Node* n = root->FindDeep(name)) {
            if (auto* t = n->GetComponent<engine::ui::Text>()) {
                t->SetText(text.get<std::string>());
            }
        }
    }
}

// Builds every template in `dir` (panel order first, then any others), each hidden. A template
// that cannot be built is named on stderr with its error and counted in `failures`.
std::vector<Page> BuildPages(engine::Node* parent, const std::filesystem::path& dir,
                             int& failures) {
    // Static, so that the pointer given to the asset store stays valid after this function
    // returns.
    static const platform::StdImageCodec codec;
    engine::AssetStore::Current().SetImageCodec(&codec);
    // Has to happen before the first BuildView, since the templates refer to these kinds by name.
    RegisterGameViewKinds();
    PanelViewLoader::LoadPalette();
    std::vector<std::string> names;
    for (std::string_view n : UIConst::All) {
        names.emplace_back(n);
    }
    std::vector<std::string> extra;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string stem = entry.path().stem().string();
        // The palette lies in the same folder but is not a view, and names already in the panel
        // list must not be built twice.
        if (entry.path().extension() == ".json" && stem != "palette" &&
            std::find(names.begin(), names.end(), stem) == names.end()) {
            extra.push_back(stem);
        }
    }
    // A directory iterator promises no order; sorting keeps the sequence of pages the same from
    // run to run.
    std::sort(extra.begin(), extra.end());
    names.insert(names.end(), extra.begin(), extra.end());

    std::vector<Page> pages;
    for (const std::string& name : names) {
        const std::filesystem::path file = dir / (name + ".json");
        // A panel name without a template in this folder is skipped and does not count as a
        // failure.
        if (!std::filesystem::exists(file)) {
            continue;
        }
        try {
            auto view = engine::ui::ViewTemplate::LoadFile(file.string());
            engine::Node* root = UIBasePanel::BuildView(*view, parent);
            root->AddComponent<AdaptUICamera>();
            // A view with a mask gets a dark brown layer at 62 % opacity. It is made the first
            // child so that the view's content is drawn over it, and stretched to cover the whole
            // root.
            if (view->mask) {
                engine::Node* dim = engine::Node::Create("Mask", root);
                dim->SetAsFirstSibling();
                auto* image = dim->AddComponent<engine::ui::Image>();
                image->color = {0.16f, 0.09f, 0.04f, 0.62f};
                engine::ui::RectTransform::Ensure(dim).Stretch();
            }
            ApplyPreview(*view, root);
            root->SetActive(false);
            std::vector<std::string> backdrop;
            // Just the names are stored. ShowPage looks them up on each call, so a view may name a
            // backdrop that is built after it, and one that was not built is simply not drawn.
            if (view->document->contains("preview")) {
                const nlohmann::json list =
                    (*view->document)["preview"].value("backdrop", nlohmann::json::array());
                for (const auto& b : list) {
                    backdrop.push_back(b.get<std::string>());
                }
            }
            pages.push_back({name, root, backdrop});
        } catch (const std::exception& e) {
            // The loop then goes on with the next name, so a single run reports all the templates
            // that fail.
            std::fprintf(stderr, "colorgame: the template %s (%s) cannot be built: %s\n",
                         name.c_str(), file.string().c_str(), e.what());
            ++failures;
        }
    }
    return pages;
}

// The camera fills the screen with a plain cream colour behind the views. The node returned is a
// separate one, meant as the parent of the pages.
engine::Node* MakeBackdrop() {
    engine::Node* cameraNode = engine::Node::Create("GalleryCamera");
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color::FromBytes(0xFF, 0xF6, 0xE5);
    return engine::Node::Create("Gallery");
}

int ReportFailures(int failures) {
    std::fprintf(stderr, "colorgame: %d template(s) could not be built (named above)\n", failures);
    return 1;
}

// The pages turned by `step` (1 next, -1 previous), with the name of the one now shown.
void Turn(std::vector<Page>& pages, std::size_t& current, int step) {
    // Hiding comes first because the two pages may share a backdrop: in the other order, hiding
    // the old page would switch off the backdrop of the new one.
    ShowPage(pages, current, false);
    // Adding the page count keeps the sum from going negative before the cast: with 5 pages, going
    // back from page 0 gives (0 + 4) % 5 = 4, the last page. The list must not be empty, as the
    // modulus would then be zero.
    current =
        (current + static_cast<std::size_t>(step + static_cast<int>(pages.size()))) % pages.size();
    ShowPage(pages, current, true);
    std::printf("colorgame: %s\n", pages[current].name.c_str());
}

int RunHeadless(const Options& options) {
    std::filesystem::create_directories(options.outDir);
    colorgame::AppHost::Options hostOptions;
    hostOptions.headless = true;
    hostOptions.width = 720;
    hostOptions.height = 1280;
    colorgame::AppHost host(hostOptions);
    platform::HeadlessHost& headless = host.headlessHost();
    engine::Node* holder = MakeBackdrop();
    int failures = 0;
    std::vector<Page> pages = BuildPages(holder, options.templates, failures);
    int status = 0;
    headless.RunFrames(1);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        Page& page = pages[index];
        ShowPage(pages, index, true);
        // A few frames so that started animations settle on their first values.
        headless.RunFrames(3);
        const std::string path =
            (std::filesystem::path(options.outDir) / (page.name + ".png")).string();
        if (!host.WriteScreen(path, true)) {
            // A picture that cannot be written does not end the run: the remaining pages are still
            // tried and the exit code becomes 1.
            std::fprintf(stderr, "colorgame: cannot write %s\n", path.c_str());
            status = 1;
        } else {
            std::printf("colorgame: wrote %s\n", path.c_str());
        }
        // Takes the backdrop away too, so that nothing of this page shows up in the next picture.
        ShowPage(pages, index, false);
    }
    return failures > 0 ? ReportFailures(failures) : status;
}

int RunWindow(const Options& options) {
    colorgame::AppHost::Options hostOptions;
    hostOptions.title = "colorgame gallery";
    colorgame::AppHost host(hostOptions);
    engine::Node* holder = MakeBackdrop();
    int failures = 0;
    std::vector<Page> pages = BuildPages(holder, options.templates, failures);
    // The code below indexes the list and Turn divides by its size, so the run has to end here
    // when there are no pages.
    if (pages.empty()) {
        std::fprintf(stderr, "colorgame: no view templates found\n");
        return 1;
    }
    std::size_t current = 0;
    ShowPage(pages, current, true);
    std::printf(
        "colorgame: %s (arrow keys, or a tap on the right or left edge, for the next or "
        "previous view)\n",
        pages[current].name.c_str());
    // The key states of the frame before. A page turns when a key goes from up to down, so holding
    // it turns one page and not one per frame.
    bool rightWasDown = false;
    bool leftWasDown = false;
    host.Run(0, [&] {
        // The window takes the events; the keyboard state they leave behind is enough here.
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        const bool rightDown = keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_DOWN];
        const bool leftDown = keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_UP];
        if (rightDown && !rightWasDown) {
            Turn(pages, current, 1);
        }
        if (leftDown && !leftWasDown) {
            Turn(pages, current, -1);
        }
        rightWasDown = rightDown;
        leftWasDown = leftDown;
        const float width = static_cast<float>(host.window().window().drawableWidth());
        for (const engine::input::Touch& t : engine::input::InputSystem::Current().frameTouches()) {
            // One touch turns the page once, when it ends. Just its last position is looked at, so
            // a drag that ends near an edge counts as well.
            if (t.phase != engine::input::TouchPhase::Ended) {
                continue;
            }
            // The outer 15 % on each side react: at a width of 1000, x = 900 gives 1, x = 100
            // gives -1, and x = 500 gives 0, which turns nothing.
            const int step =
                t.position.x > width * 0.85f ? 1 : (t.position.x < width * 0.15f ? -1 : 0);
            if (step != 0) {
                Turn(pages, current, step);
            }
        }
    });
    return failures > 0 ? ReportFailures(failures) : 0;
}

}  // namespace

std::string DefaultTemplates() {
    return (std::filesystem::path(engine::ui::AssetsDirectory()) / "ui").string();
}

int Run(const Options& options) {
    return options.headless ? RunHeadless(options) : RunWindow(options);
}

}  // namespace gallery
