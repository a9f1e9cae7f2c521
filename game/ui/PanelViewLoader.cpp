/*
 * Loads panel view templates by name and hands them to callbacks. Load only queues a request; the
 * frame's Update phase delivers the queue unless holdLoads is set, so a callback does not run
 * inside Load. Get answers from the cache or reads through the replaceable source.
 */
#include "game/ui/PanelViewLoader.h"

#include <fstream>

#include "engine/core/Engine.h"
#include "game/framework/utils/Tools.h"
#include "game/ui/UIWidgets.h"

PanelViewLoader& PanelViewLoader::Current() {
    return engine::World::Current().Service<PanelViewLoader>();
}

PanelViewLoader::PanelViewLoader() {
    RegisterUiKinds();
    source = [](const std::string& name) {
        return engine::ui::ViewTemplate::LoadFile(engine::ui::AssetsDirectory() + "/ui/" + name +
                                                  ".json");
    };
    LoadPalette();
    engine::Engine::Current().loop().AddPhaseHandler(
        engine::FramePhase::Update, engine::Action::Bind<&PanelViewLoader::OnUpdate>(this));
    // Tells the destructor that there is a handler to remove.
    m_hooked = true;
}

PanelViewLoader::~PanelViewLoader() {
    if (m_hooked) {
        // The engine may already be gone at this point, so it is looked up rather than assumed.
        if (auto* engine = engine::World::Current().FindService<engine::Engine>()) {
            engine->loop().RemovePhaseHandler(
                engine::FramePhase::Update, engine::Action::Bind<&PanelViewLoader::OnUpdate>(this));
        }
    }
}

void PanelViewLoader::LoadPalette() {
    std::ifstream in(engine::ui::AssetsDirectory() + "/ui/palette.json", std::ios::binary);
    if (!in) {
        return;
    }
    try {
        // A malformed file throws in the parse, before SetPalette is called, so the panels go on
        // without this palette.
        engine::ui::ViewBuilder::SetPalette(nlohmann::json::parse(in));
    } catch (const nlohmann::json::exception& e) {
        Tools::Debug(GlobalEnum::DebugColor::Red, std::string("界面配色读取失败:") + e.what());
    }
}

void PanelViewLoader::Load(const std::string& name, Done done) {
    m_pending.push_back({name, std::move(done)});
}

PanelViewLoader::ViewPtr PanelViewLoader::Get(const std::string& name) {
    if (auto it = m_cache.find(name); it != m_cache.end()) {
        return it->second;
    }
    ViewPtr view = source(name);
    // Reached only if source did not throw, so a failed name is tried again on its next request.
    m_cache[name] = view;
    return view;
}

void PanelViewLoader::OnUpdate() {
    if (!holdLoads) {
        DeliverPending();
    }
}

void PanelViewLoader::DeliverPending() {
    // Completions may request more loads: those wait for the next delivery.
    std::vector<Pending> batch;
    batch.swap(m_pending);
    for (Pending& p : batch) {
        ViewPtr view;
        try {
            view = Get(p.name);
        } catch (const std::exception& e) {
            Tools::Debug(GlobalEnum::DebugColor::Red,
                         std::string("界面加载失败:") + p.name + " " + e.what());
        }
        // Called after a failure too, with a null view, so the requester is not left waiting.
        if (p.done) {
            p.done(view);
        }
    }
}
