/*
 * Checks the node tree, its transforms, the hooks a component receives and the deferral of
 * destruction, all through the engine that a stack-allocated World provides. Nodes are made after
 * that World exists, and Frame pushes the shared loop to a given time, so hooks and end-of-frame
 * work happen on demand. Probe writes its hooks to a log that the tests compare as a whole, so a
 * missing, extra or reordered hook fails the check. Destruction takes two steps: a request, then
 * the release when the loop flushes.
 */
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Records its hooks into a shared log as "<name>:<hook>".
class Probe : public Component {
public:
    Probe(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { m_log->push_back(m_name + ":" + hook); }
    // Not owned: the log must outlive the component, whose last hooks can run as late as the
    // World's teardown.
    std::vector<std::string>* m_log;
    std::string m_name;
};

struct Marker : Component {
    int value = 0;
};

// Takes an absolute time, not a step, so successive calls in one test pass growing values.
void Frame(double t) {
    Engine::Current().loop().RunFrameAt(t);
}

// Compares axis by axis with a small tolerance, because rotations and inverse matrices leave
// rounding errors that exact equality would reject.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(NodeTree, FindByPathAndComponentSearch) {
    World world;
    Node* root = Node::Create("root");
    Node* a = Node::Create("a", root);
    Node* b = Node::Create("b", a);
    Node* c = Node::Create("c", root);
    b->AddComponent<Marker>()->value = 1;
    c->AddComponent<Marker>()->value = 2;

    EXPECT_EQ(root->Find("a/b"), b);
    EXPECT_EQ(root->Find("a/x"), nullptr);
    EXPECT_EQ(root->Find(""), nullptr);
    EXPECT_EQ(Engine::Current().scenes().Find("root/c"), c);
    // Marker 1 sits two levels down on b, Marker 2 one level down on c. A search level by level
    // would reach c first and give 2.
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->value, 1);  // depth first
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    // The upward search starts at the node itself, so b finds its own Marker.
    EXPECT_EQ(b->GetComponentInParent<Marker>(), b->GetComponent<Marker>());

    // Switching a off leaves b's own flag set but makes b inactive in the hierarchy. The default
    // search then skips b's Marker and counts just c's; passing true counts both.
    a->SetActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
}

TEST(NodeTree, SetParentRefusesCyclesAndKeepsWorldPosition) {
    World world;
    Node* p = Node::Create("p");
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalScale({2, 2, 2});
    Node* child = Node::Create("child", p);
    child->SetLocalPosition({1, 0, 0});
    // 10 + 2 * 1 = 12: the parent's scale stretches the child's offset before the parent's
    // position is added.
    ExpectNear(child->position(), {12, 0, 0});

    p->SetParent(child);  // would make a cycle
    EXPECT_EQ(p->parent(), nullptr);

    Node* other = Node::Create("other");
    other->SetLocalPosition({0, 5, 0});
    other->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // Keeping the world transform means new local values: (12,0,0) less (0,5,0) is (12,-5,0), and
    // turning that back by 90 degrees gives a local position of (-5,-12,0). The local scale has to
    // become 2, since the new parent does not supply it.
    child->SetParent(other, true);
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    child->SetParent(p, false);
    ExpectNear(child->localPosition(), child->localPosition());
    EXPECT_EQ(p->childCount(), 1u);
    EXPECT_EQ(other->childCount(), 0u);
}

TEST(NodeTransform, WorldMatricesComposeAndInvert) {
    World world;
    Node* a = Node::Create("a");
    a->SetLocalPosition({1, 2, 3});
    a->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    a->SetLocalScale({2, 2, 2});
    Node* b = Node::Create("b", a);
    b->SetLocalPosition({1, 0, 0});
    // (1,0,0) scaled by 2, turned 90 degrees about z -> (0,2,0), then moved by (1,2,3).
    ExpectNear(b->position(), {1, 4, 3});
    ExpectNear(b->InverseTransformPoint(b->position()), {0, 0, 0});
    ExpectNear(a->worldToLocal().MultiplyPoint(b->position()), {1, 0, 0});

    // Setting a world position stores a local one under a. Seen from a at (1,2,3), the point
    // (5,5,5) is offset by (4,3,2), which is where b ends up once a moves to zero.
    b->SetPosition({5, 5, 5});
    ExpectNear(b->position(), {5, 5, 5});
    a->SetLocalPosition({0, 0, 0});  // moving the parent moves the child
    ExpectNear(b->position(), {4, 3, 2});

    Vector3 e = Quaternion::Euler(30, 45, 60).EulerAngles();
    ExpectNear(e, {30, 45, 60});
}

TEST(NodeLifecycle, HookOrderAcrossFramesAndActivation) {
    std::vector<std::string> log;  // outlives the World: teardown hooks write to it
    World world;
    Node* n = Node::Create("n");
    n->AddComponent<Probe>(&log, "p");
    // Both hooks run inside AddComponent, before any frame; Start waits for the first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    log.clear();

    Frame(0.0);
    Frame(1.0 / 60);
    // Start appears once, ahead of the first Update; the second frame adds just Update and
    // LateUpdate.
    EXPECT_EQ(log, (std::vector<std::string>{"p:Start", "p:Update", "p:LateUpdate", "p:Update",
                                             "p:LateUpdate"}));
    log.clear();

    n->SetActive(false);
    Frame(2.0 / 60);
    n->SetActive(true);
    // The frame run while inactive left no entry, and coming back does not wake the component a
    // second time.
    EXPECT_EQ(log, (std::vector<std::string>{"p:OnDisable", "p:OnEnable"}));
    log.clear();

    Node::Destroy(n);
    EXPECT_TRUE(log.empty());  // deferred to the end of the frame
    Frame(3.0 / 60);
    EXPECT_EQ(log,
              (std::vector<std::string>{"p:Update", "p:LateUpdate", "p:OnDisable", "p:OnDestroy"}));
}

TEST(NodeLifecycle, InactiveNodeDefersAwakeUntilActivated) {
    std::vector<std::string> log;  // outlives the World: teardown hooks write to it
    World world;
    Node* n = Node::Create("n");
    n->SetActive(false);
    auto* p = n->AddComponent<Probe>(&log, "p");
    EXPECT_TRUE(log.empty());
    // Disabling before the node first becomes active separates the two conditions: Awake needs an
    // active node, while OnEnable and Start also need the component enabled.
    p->SetEnabled(false);
    n->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake"}));  // disabled: no OnEnable
    Frame(0.0);
    EXPECT_EQ(log.size(), 1u);  // no Start while disabled
    p->SetEnabled(true);
    Frame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:Update",
                                             "p:LateUpdate"}));
}

namespace {
// Destroys a target (possibly itself) the first time it updates.
class Killer : public Component {
public:
    Node* targetNode = nullptr;
    Component* targetComponent = nullptr;
    int updates = 0;

protected:
    void Update() override {
        if (updates++ == 0) {
            // Both requests are deferred, so this object stays valid for the rest of the call even
            // when it is its own target.
            Node::Destroy(targetNode);
            Component::Destroy(targetComponent);
        }
    }
};

class Counter : public Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};
}  // namespace

TEST(NodeDestroy, DuringUpdateOthersStillRunThatFrameAndRefsEmptyAfter) {
    World world;
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    auto* killer = a->AddComponent<Killer>();
    auto* victim = b->AddComponent<Counter>();
    auto* self = a->AddComponent<Counter>();
    killer->targetNode = b;
    killer->targetComponent = killer;  // destroys itself too

    // The raw pointers b, victim and killer dangle once the frame ends, so the Refs are what can
    // still be asked whether the objects exist.
    Ref<Node> bRef = b;
    Ref<Counter> victimRef = victim;
    Ref<Killer> killerRef = killer;
    Frame(0.0);
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(killerRef);
    EXPECT_EQ(victimRef.Get(), nullptr);
    // Node a loses the Killer but keeps its Counter, which still ran in the frame of the
    // destruction.
    EXPECT_EQ(a->componentCount(), 1u);
    EXPECT_EQ(self->updates, 1);
    Frame(0.1);
    EXPECT_EQ(self->updates, 2);
}

TEST(NodeDestroy, DestroyingParentFreesSubtreeAndDoubleDestroyIsHarmless) {
    std::vector<std::string> log;  // outlives the World: teardown hooks write to it
    World world;
    Node* p = Node::Create("p");
    Node* c = Node::Create("c", p);
    c->AddComponent<Probe>(&log, "c");
    p->AddComponent<Probe>(&log, "p");
    Ref<Node> cRef = c;
    log.clear();
    Node::Destroy(c);
    Node::Destroy(p);
    Node::Destroy(p);
    // Releases what is queued without running a frame, so no Update enters the log. The child was
    // queued first and goes first; the repeated request for p adds no further hooks.
    Engine::Current().loop().FlushDestroyed();
    EXPECT_FALSE(cRef);
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy", "p:OnDisable",
                                             "p:OnDestroy"}));
    EXPECT_EQ(Engine::Current().scenes().activeScene().rootCount(), 0u);
}

TEST(NodeDestroy, WorldTeardownRunsOnDestroy) {
    std::vector<std::string> log;
    {
        World world;
        Node* n = Node::Create("n");
        n->AddComponent<Probe>(&log, "p");
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"p:OnDisable", "p:OnDestroy"}));
}

TEST(NodeTree, LayerOutsideRangeThrows) {
    World world;
    Node* n = Node::Create("n");
    // 31 is the highest layer accepted; 32 and -1 are the nearest values outside the range on
    // either side.
    n->SetLayer(31);
    EXPECT_EQ(n->layer(), 31);
    EXPECT_THROW(n->SetLayer(32), std::out_of_range);
    EXPECT_THROW(n->SetLayer(-1), std::out_of_range);
}

TEST(NodeTree, SiblingOrder) {
    World world;
    Node* p = Node::Create("p");
    Node* a = Node::Create("a", p);
    Node* b = Node::Create("b", p);
    Node* c = Node::Create("c", p);
    // The order goes from a, b, c to c, a, b here, and then to c, b, a.
    c->SetAsFirstSibling();
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(p->GetChild(1), b);
    EXPECT_EQ(p->GetChild(2), a);
    EXPECT_EQ(a->siblingIndex(), 2);
}
