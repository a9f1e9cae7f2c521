#pragma once
// Scenes: named sets of root nodes. A scene is registered by name as a builder function (or
// from a scene file, see SceneFile.h) and loaded replacing the loaded scenes (nodes made
// persistent survive) or additively. A load completes at the start of the next frame.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Node;
class Engine;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    std::size_t rootCount() const { return m_roots.size(); }
    Node* GetRoot(std::size_t index) const { return m_roots.at(index).get(); }
    std::vector<Node*> roots() const;
    // A root by name, or a path "root/child/...".
    Node* Find(std::string_view path) const;
    // Makes a root node in this scene.
    Node* CreateNode(std::string name);

private:
    friend class Node;
    friend class SceneManager;
    void TeardownAll();

    Engine* m_engine;
    std::string m_name;
    std::vector<std::unique_ptr<Node>> m_roots;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void RegisterScene(const std::string& name, Builder builder);
    bool HasScene(const std::string& name) const { return m_builders.count(name) != 0; }

    // Queues the load; it runs at the start of the next frame and the returned flag is set
    // then. An unknown name throws std::invalid_argument at once.
    Completion LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Runs queued loads (the frame loop calls it first thing each frame).
    void ProcessLoads();

    Scene& activeScene() { return *m_active; }
    void SetActiveScene(Scene& scene) { m_active = &scene; }
    Scene& persistentScene() { return *m_persistent; }
    // Loaded scenes in load order (the persistent scene is not among them).
    std::vector<Scene*> loadedScenes() const;
    Scene* GetSceneByName(const std::string& name) const;
    // A node by path among the roots of every loaded scene and the persistent one.
    Node* Find(std::string_view path) const;
    // Every root of every loaded scene, persistent ones last.
    std::vector<Node*> allRoots() const;

    // Destroys every scene and node now (World teardown).
    void Clear();

private:
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        Completion done;
    };

    Engine& m_engine;
    std::map<std::string, Builder> m_builders;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_persistentOwned;
    Scene* m_active = nullptr;
    Scene* m_persistent = nullptr;
    std::vector<PendingLoad> m_pending;
};

}  // namespace engine
