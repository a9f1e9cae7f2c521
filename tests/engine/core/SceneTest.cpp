/*
 * Checks how scenes replace one another, stack up and leave persistent nodes alone. A scene is
 * registered with a function that builds its nodes; LoadScene only queues the load, and the next
 * frame runs it.
 */
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {
// A global, because the counted components are gone by the time a test reads it. It outlasts a
// World, so the test resets it first.
int g_destroyed = 0;
struct Tracked : Component {
protected:
    void OnDestroy() override { ++g_destroyed; }
};
}  // namespace

TEST(SceneLoad, ReplacingKeepsPersistentNodesAdditiveKeepsAll) {
    World world;
    g_destroyed = 0;
    SceneManager& scenes = Engine::Current().scenes();
    scenes.RegisterScene("splash", [](Scene&) {
        Node::Create("logo")->AddComponent<Tracked>();
        Node::DontDestroyOnLoad(Node::Create("services"));
    });
    scenes.RegisterScene("main", [](Scene& s) { s.CreateNode("board"); });
    // Node::Create puts the node in the scene being built, not the active one: popup is later
    // found in overlay while main stays active.
    scenes.RegisterScene("overlay", [](Scene&) { Node::Create("popup"); });
    FrameLoop& loop = Engine::Current().loop();
    loop.RunFrameAt(0.0);

    Completion splash = scenes.LoadScene("splash");
    EXPECT_FALSE(splash.IsDone());  // completes on the next frame
    loop.RunFrameAt(0.1);
    EXPECT_TRUE(splash.IsDone());
    EXPECT_EQ(scenes.activeScene().name(), "splash");
    ASSERT_NE(scenes.Find("services"), nullptr);
    EXPECT_TRUE(scenes.Find("services")->IsPersistent());
    EXPECT_NE(scenes.activeScene().Find("logo"), nullptr);

    scenes.LoadScene("main");
    loop.RunFrameAt(0.2);
    EXPECT_EQ(scenes.Find("logo"), nullptr);
    // The replaced scene's nodes are destroyed within the frame of the load, not one frame later.
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_NE(scenes.Find("services"), nullptr);
    EXPECT_NE(scenes.Find("board"), nullptr);

    scenes.LoadScene("overlay", LoadSceneMode::Additive);
    loop.RunFrameAt(0.3);
    EXPECT_EQ(scenes.activeScene().name(), "main");  // additive keeps the active scene
    EXPECT_NE(scenes.Find("board"), nullptr);
    ASSERT_NE(scenes.GetSceneByName("overlay"), nullptr);
    EXPECT_NE(scenes.GetSceneByName("overlay")->Find("popup"), nullptr);
    // Counts main and overlay; the place where persistent nodes live is not among the loaded
    // scenes.
    EXPECT_EQ(scenes.loadedScenes().size(), 2u);

    // Replacing drops both loaded scenes, including the earlier copy of main, and leaves the new
    // main.
    scenes.LoadScene("main");
    loop.RunFrameAt(0.4);
    EXPECT_EQ(scenes.loadedScenes().size(), 1u);
    EXPECT_EQ(scenes.Find("popup"), nullptr);
}

TEST(SceneLoad, UnknownSceneThrows) {
    World world;
    // The name is checked when the load is requested, so no frame is needed to see the error.
    EXPECT_THROW(Engine::Current().scenes().LoadScene("nowhere"), std::invalid_argument);
}

TEST(SceneLoad, PersistingAChildMovesItsRoot) {
    World world;
    Node* root = Node::Create("root");
    Node* child = Node::Create("child", root);
    // The whole tree moves with the child, which keeps its parent; the active scene is left
    // without roots.
    Node::DontDestroyOnLoad(child);
    EXPECT_TRUE(root->IsPersistent());
    EXPECT_TRUE(child->IsPersistent());
    EXPECT_EQ(Engine::Current().scenes().activeScene().rootCount(), 0u);
}
