/*
 * Sets up a small world in which panels are opened, tapped and stepped by hand, with their JSON
 * views held in a map. The fixture runs one frame, fetches the panel manager, then points the view
 * loader at the map, so a panel is built from whatever text the map has under its name. Recording
 * panels log the calls they get, for tests to compare. Frames and taps share the fixture's own
 * clock.
 */
#pragma once
// A World with the panel manager, templates served from memory and frames by hand.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/Touch.h"
#include "engine/ui/UI.h"
#include "game/ui/UI.h"

namespace paneltest {

// A panel that records what the framework calls on it.
class RecordingPanel : public UIBasePanel {
public:
    RecordingPanel(std::string name, UIOpenParam param)
        : UIBasePanel(std::move(name), std::move(param)) {}
    std::vector<std::string> calls;
    std::vector<UIOpenParam> params;
    // Logged before the base call, so anything the base sets off from inside is recorded after
    // this entry.
    void OnInit() override {
        calls.push_back("init");
        UIBasePanel::OnInit();
    }
    void OnOpen(UIOpenParam param) override {
        calls.push_back("open");
        params.push_back(param);
        UIBasePanel::OnOpen(param);
    }
    // Unlike the two above, this does not forward to the base class.
    void ResetPanel() override { calls.push_back("reset"); }
};

class PanelA : public RecordingPanel {
public:
    explicit PanelA(UIOpenParam p) : RecordingPanel("PanelA", std::move(p)) {}
};
class PanelB : public RecordingPanel {
public:
    explicit PanelB(UIOpenParam p) : RecordingPanel("PanelB", std::move(p)) {}
};
class PanelC : public RecordingPanel {
public:
    explicit PanelC(UIOpenParam p) : RecordingPanel("PanelC", std::move(p)) {}
};
// The fixture defines no template under this name, so the source throws TemplateError for it
// unless a test adds one.
class Missing : public RecordingPanel {
public:
    explicit Missing(UIOpenParam p) : RecordingPanel("Missing", std::move(p)) {}
};

struct TextParam : UIOpenParameterBase {
    explicit TextParam(std::string t) : text(std::move(t)) {}
    std::string text;
};

struct PanelFixture {
    engine::World world;
    double now = 0.0;
    std::map<std::string, std::string> templates;
    UIManager* ui = nullptr;

    PanelFixture() {
        Frame(0.0);
        ui = UIManager::Instance();
        PanelViewLoader::Current().source = [this](const std::string& name) {
            auto it = templates.find(name);
            if (it == templates.end()) {
                throw engine::ui::TemplateError("no template " + name);
            }
            return engine::ui::ViewTemplate::Parse(it->second, name);
        };
        for (const char* name : {"PanelA", "PanelB", "PanelC"}) {
            Define(name, false, false);
        }
    }

    // A full-screen panel with a button "Btn" in the middle.
    void Define(const std::string& name, bool mask, bool alwaysShow) {
        // The name is pasted in unescaped, so it must hold no quotes or backslashes.
        templates[name] = R"({"name": ")" + name + R"(", "mask": )" + (mask ? "true" : "false") +
                          R"(, "alwaysShow": )" + (alwaysShow ? "true" : "false") +
                          R"(, "root": {"name": ")" + name +
                          R"(", "rect": {"anchor": "stretch"}, "children": [
                {"name": "Btn", "rect": {"size": [300, 120]}, "widgets": [{"kind": "Image"}]}]}})";
    }

    void Frame(double dt = 1.0 / 60.0) {
        now += dt;
        engine::Engine::Current().loop().RunFrameAt(now);
    }
    void Frames(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.5 s gives 30 frames.
        const int n = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    template <typename T>
    T* Open(UIOpenParam param = nullptr) {
        T* panel = ui->OpenPanel<T>(std::move(param));
        Frame();  // the first open waits for the template
        return panel;
    }
    void Tap(engine::Vector2 canvasPoint) {
        auto& events = engine::ui::EventSystem::Current();
        // Canvas points count from the centre: (0, 0) becomes screen (720, 1280), which hits
        // "Btn".
        const engine::Vector2 screen{canvasPoint.x + 720.0f, canvasPoint.y + 1280.0f};
        events.ProcessTouch({99, engine::input::TouchPhase::Began, screen, now});
        events.ProcessTouch({99, engine::input::TouchPhase::Ended, screen, now});
    }
};

}  // namespace paneltest
