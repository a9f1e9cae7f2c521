/*
 * Checks that scenes described as JSON are validated when registered and built when loaded.
 * Component kinds are looked up in the registry at load time, so a kind has to be registered
 * before its scene is loaded, not before its text is. Malformed text throws at registration, while
 * an unknown kind merely cuts the load short.
 */
#include "engine/core/SceneFile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

class Speed : public Component {
public:
    // Differs from the factory's fallback of 1.0, so a component made without the factory can be
    // told apart.
    float speed = 0.0f;
    bool awake = false;

protected:
    void Awake() override { awake = true; }
};

void LoadNow(const std::string& name) {
    Engine::Current().scenes().LoadScene(name);
    // Carries out the queued load at once, so nodes can be examined before any frame has run.
    Engine::Current().scenes().ProcessLoads();
}

}  // namespace

TEST(SceneFile, BuildsNodesTransformsFlagsAndComponents) {
    World world;
    // The factory gets the node and the component's own JSON entry, and must add the component
    // itself. An entry without "speed", like Hidden's, gets 1.0.
    ComponentRegistry::Current().Register("Speed", [](Node& n, const nlohmann::json& e) {
        n.AddComponent<Speed>()->speed = e.value("speed", 1.0f);
    });
    SceneManager& scenes = Engine::Current().scenes();
    // A rotation of three numbers is read as Euler angles in degrees, as the check for 90 about z
    // shows; a list of four is accepted too.
    RegisterSceneText(scenes, "level", R"({"nodes": [
        {"name": "Board", "position": [1, 2, 3], "rotation": [0, 0, 90], "layer": 5,
         "components": [{"kind": "Speed", "speed": 2.5}],
         "children": [{"name": "Hidden", "active": false, "scale": [2, 2, 2],
                       "components": [{"kind": "Speed"}]}]},
        {"name": "Services", "persistent": true, "rotation": [0, 0, 0, 1]}
    ]})");
    LoadNow("level");

    Node* board = scenes.Find("Board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->layer(), 5);
    EXPECT_EQ(board->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(board->localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(board->GetComponent<Speed>()->speed, 2.5f);

    Node* hidden = scenes.Find("Board/Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hidden->GetComponent<Speed>()->awake);  // wakes when activated
    hidden->SetActive(true);
    EXPECT_TRUE(hidden->GetComponent<Speed>()->awake);
    EXPECT_EQ(hidden->localScale(), (Vector3{2, 2, 2}));

    EXPECT_TRUE(scenes.Find("Services")->IsPersistent());
}

TEST(SceneFile, InvalidTextIsRefusedWhenRegistered) {
    World world;
    SceneManager& scenes = Engine::Current().scenes();
    std::string deep = R"({"name": "n"})";
    // Wraps the node in 200 parents. Every level is well formed, so depth alone is what gets this
    // text refused.
    for (int i = 0; i < 200; ++i) {
        deep = R"({"name": "n", "children": [)" + deep + "]}";
    }
    // Each text breaks one rule, among them a missing name, a layer just past 31, a position with
    // two numbers and a component without a kind.
    const std::string bad[] = {
        "not json",
        R"({"roots": []})",
        R"({"nodes": [{"position": [0, 0, 0]}]})",
        R"({"nodes": [{"name": "a", "layer": 32}]})",
        R"({"nodes": [{"name": "a", "position": [0, 0]}]})",
        R"({"nodes": [{"name": "a", "rotation": [0, "x", 0]}]})",
        R"({"nodes": [{"name": "a", "active": "yes"}]})",
        R"({"nodes": [{"name": "a", "components": [{"speed": 1}]}]})",
        R"({"nodes": [{"name": "a", "children": {}}]})",
        R"({"nodes": [)" + deep + "]}",
    };
    for (const std::string& text : bad) {
        // The message shows just the first 80 characters, since the deeply nested text is very
        // long.
        EXPECT_THROW(RegisterSceneText(scenes, "bad", text), SceneFileError) << text.substr(0, 80);
    }
    EXPECT_FALSE(scenes.HasScene("bad"));
    EXPECT_THROW(RegisterSceneFile(scenes, "missing", "/nonexistent/scene.json"), SceneFileError);
}

TEST(SceneFile, UnknownKindStopsTheLoadWithoutStoppingTheFrame) {
    World world;
    SceneManager& scenes = Engine::Current().scenes();
    RegisterSceneText(scenes, "odd", R"({"nodes": [{"name": "a", "components": [{"kind": "Nope"}]},
                                                   {"name": "b"}]})");
    // Nodes are built in order: a is created before its component fails, and stays; b is never
    // reached. The completion still finishes, so a waiter is not left hanging.
    Completion done = scenes.LoadScene("odd");
    Engine::Current().loop().RunFrameAt(0.0);
    EXPECT_TRUE(done.IsDone());
    EXPECT_NE(scenes.Find("a"), nullptr);
    EXPECT_EQ(scenes.Find("b"), nullptr);
}
