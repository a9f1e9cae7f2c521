#pragma once
// Loads panel view templates by panel name (assets/ui/<name>.json, parsed once and kept).
// Completion always comes in a later frame's update, never inside Load, like any asynchronous
// asset load; a template that cannot be read completes with null after a red log line.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/ui/ViewTemplate.h"

class PanelViewLoader {
public:
    using ViewPtr = std::shared_ptr<const engine::ui::ViewTemplate>;
    using Done = engine::Delegate<void(ViewPtr)>;

    static PanelViewLoader& Current();
    PanelViewLoader();
    ~PanelViewLoader();
    PanelViewLoader(const PanelViewLoader&) = delete;
    PanelViewLoader& operator=(const PanelViewLoader&) = delete;

    void Load(const std::string& name, Done done);

    // While set, loads wait for DeliverPending (tests that look between request and arrival).
    bool holdLoads = false;
    void DeliverPending();
    std::size_t pendingCount() const { return m_pending.size(); }

    // Where a template comes from; by default the file in the assets' ui folder. Throws
    // TemplateError when it cannot be had.
    std::function<ViewPtr(const std::string& name)> source;
    // The template now (cached), or a TemplateError.
    ViewPtr Get(const std::string& name);
    // Named template colours from the ui folder's palette.json (kept when it is missing).
    static void LoadPalette();

private:
    void OnUpdate();
    struct Pending {
        std::string name;
        Done done;
    };
    std::vector<Pending> m_pending;
    std::map<std::string, ViewPtr> m_cache;
    bool m_hooked = false;
};
