/*
 * Keeps the loaded scenes and their root nodes, finds nodes by path and carries out queued loads.
 * LoadScene only queues; ProcessLoads later tears down the old scenes for a Single load, adds the
 * new Scene, makes it active while its builder runs and then sets the Completion. The persistent
 * scene is held apart from m_scenes, so a Single load leaves its nodes alone.
 */
#include "engine/core/Scene.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : m_engine(&engine), m_name(std::move(name)) {}

Scene::~Scene() {
    m_roots.clear();
}

std::vector<Node*> Scene::roots() const {
    std::vector<Node*> out;
    out.reserve(m_roots.size());
    for (const auto& r : m_roots) {
        out.push_back(r.get());
    }
    return out;
}

// "Board/Piece/Mark" looks for a root named "Board" and passes "Piece/Mark" to its Find. Root
// names may repeat, so a root that lacks the rest of the path does not end the search.
Node* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : m_roots) {
        if (r->name() == first) {
            if (slash == std::string_view::npos) {
                return r.get();
            }
            if (Node* found = r->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

Node* Scene::CreateNode(std::string name) {
    std::unique_ptr<Node> owned(new Node(*m_engine, std::move(name)));
    Node* raw = owned.get();
    raw->m_scene = this;
    m_roots.push_back(std::move(owned));
    raw->UpdateActiveInHierarchy();
    return raw;
}

void Scene::TeardownAll() {
    // Index loop: a hook may add roots while the scene goes.
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        m_roots[i]->Teardown();
    }
}

SceneManager::SceneManager(Engine& engine) : m_engine(engine) {
    m_scenes.push_back(std::make_unique<Scene>(engine, "Untitled"));
    m_active = m_scenes.back().get();
    m_persistentOwned = std::make_unique<Scene>(engine, kPersistentSceneName);
    m_persistent = m_persistentOwned.get();
}

SceneManager::~SceneManager() {
    Clear();
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    m_builders[name] = std::move(builder);
}

Completion SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        throw std::invalid_argument("No scene is registered under the name '" + name + "'");
    }
    PendingLoad load{name, mode, Completion{}};
    // Both copies share one flag, so the returned one reads as done when ProcessLoads completes
    // the queued one.
    Completion done = load.done;
    m_pending.push_back(std::move(load));
    return done;
}

void SceneManager::ProcessLoads() {
    while (!m_pending.empty()) {
        std::vector<PendingLoad> pending;
        // The swap leaves m_pending free for loads queued by builders or teardown hooks; the outer
        // loop runs those in this same call.
        pending.swap(m_pending);
        for (auto& load : pending) {
            if (load.mode == LoadSceneMode::Single) {
                for (auto& scene : m_scenes) {
                    scene->TeardownAll();
                }
                m_scenes.clear();
            }
            m_scenes.push_back(std::make_unique<Scene>(m_engine, load.name));
            Scene* scene = m_scenes.back().get();
            // Nodes the builder makes without a parent land in the scene being built.
            Scene* previous = m_active;
            m_active = scene;
            Builder builder = m_builders[load.name];  // a copy: the builder may register scenes
            try {
                builder(*scene);
            } catch (const std::exception& e) {
                // What was built so far stays; the frame goes on.
                LogError("Loading scene '" + load.name + "' failed: " + e.what());
            }
            // A Single load keeps the new scene active. In that case previous may point to a scene
            // already freed, so it is used for Additive only.
            if (load.mode == LoadSceneMode::Additive && previous) {
                m_active = previous;
            }
            // Also reached when the builder failed with a std::exception, so routines waiting on
            // the load do not wait for ever.
            load.done.Complete();
        }
    }
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : m_scenes) {
        out.push_back(s.get());
    }
    return out;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : m_scenes) {
        if (s->name() == name) {
            return s.get();
        }
    }
    return name == kPersistentSceneName ? m_persistent : nullptr;
}

Node* SceneManager::Find(std::string_view path) const {
    for (const auto& s : m_scenes) {
        if (Node* n = s->Find(path)) {
            return n;
        }
    }
    return m_persistent ? m_persistent->Find(path) : nullptr;
}

std::vector<Node*> SceneManager::allRoots() const {
    std::vector<Node*> out;
    for (const auto& s : m_scenes) {
        for (const auto& r : s->m_roots) {
            out.push_back(r.get());
        }
    }
    if (m_persistent) {
        for (const auto& r : m_persistent->m_roots) {
            out.push_back(r.get());
        }
    }
    return out;
}

// All nodes are torn down before the first scene is freed, so hooks can still reach nodes in other
// scenes. A second call, such as the destructor's after an explicit Clear, finds empty lists and
// null pointers and does nothing. activeScene() and persistentScene() must not be used afterwards.
void SceneManager::Clear() {
    for (auto& s : m_scenes) {
        s->TeardownAll();
    }
    if (m_persistent) {
        m_persistent->TeardownAll();
    }
    m_scenes.clear();
    m_persistentOwned.reset();
    m_persistent = nullptr;
    m_active = nullptr;
    m_pending.clear();
}

}  // namespace engine
