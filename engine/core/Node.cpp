/*
 * Maintains a tree of nodes in which each parent, or the scene for a root, owns its nodes through
 * unique_ptr. Scene pointer, inherited activity and the dirty flag of the world matrix are stored
 * per node and pushed down the subtree when something above changes, while world matrices are
 * rebuilt on demand. A move between owners takes a node out with DetachSelf, hands it to the new
 * list, and then brings the stored state up to date. Destroy only queues a node with the frame
 * loop; Teardown prepares a subtree without freeing it.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Node::Node(Engine& engine, std::string name) : m_engine(&engine), m_name(std::move(name)) {}

Node::~Node() {
    // Components first, while the node (its name, its engine) is still whole.
    while (!m_components.empty()) {
        // Taking from the back frees components in the reverse of the order they were attached.
        m_components.pop_back();
    }
    // Cleared within the destructor body, so the children's m_parent still points to a node whose
    // fields exist.
    m_children.clear();
}

// The parent decides the engine, so a child joins its parent's world even when another one is
// current. The returned pointer does not own the node.
Node* Node::Create(std::string name, Node* parent) {
    Engine& e = parent ? parent->engine() : Engine::Current();
    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<Node> owned(new Node(e, std::move(name)));
    Node* raw = owned.get();
    if (parent) {
        parent->AdoptChild(std::move(owned), -1);
    } else {
        Scene& scene = e.scenes().activeScene();
        raw->m_scene = &scene;
        scene.m_roots.push_back(std::move(owned));
    }
    // A node starts out flagged as active; under an inactive parent this corrects it before
    // components can be attached.
    raw->UpdateActiveInHierarchy();
    return raw;
}

void Node::Destroy(Node* node) {
    if (!node || node->m_destroying) {
        return;
    }
    // Set before queueing, so a second Destroy on the same node returns early. Descendants are
    // marked later, by Teardown.
    node->m_destroying = true;
    node->engine().loop().QueueDestroy(node);
}

void Node::DontDestroyOnLoad(Node* node) {
    if (!node) {
        return;
    }
    Node* r = node->root();
    Scene& persistent = r->engine().scenes().persistentScene();
    if (r->m_scene == &persistent) {
        return;
    }
    // DetachSelf looks a root up in m_scene's list, so the scene pointer may change only after
    // this.
    std::unique_ptr<Node> owned = r->DetachSelf();
    persistent.m_roots.push_back(std::move(owned));
    r->SetSceneRecursive(&persistent);
}

bool Node::IsPersistent() const {
    return m_scene && m_scene == &m_engine->scenes().persistentScene();
}

Scene* Node::scene() const {
    return m_scene;
}

Node* Node::root() {
    Node* n = this;
    while (n->m_parent) {
        n = n->m_parent;
    }
    return n;
}

// The node's own flag is kept even while a parent is inactive, and takes effect once the parent is
// active again.
void Node::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    UpdateActiveInHierarchy();
}

// Throws before changing anything. Children keep their own layer.
void Node::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("Node layer must be 0..31, got " + std::to_string(layer));
    }
    m_layer = layer;
}

void Node::UpdateActiveInHierarchy() {
    // Reads only the direct parent's result, so parents must be updated before their children: a
    // node with its own flag on under an inactive parent ends up inactive.
    bool active = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    m_activeInHierarchy = active;
    // Index loops re-read the sizes: a hook may add components or children meanwhile.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        m_components[i]->RefreshLive();
        if (m_activeInHierarchy != active) {
            return;  // a hook changed activity again; that call has refreshed the rest
        }
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->UpdateActiveInHierarchy();
    }
}

// A linear search, with -1 if the node is not listed. A root must have a scene, because m_scene is
// dereferenced.
int Node::siblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A negative or too large index means last place.
void Node::SetSiblingIndex(int index) {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    int current = siblingIndex();
    if (current < 0) {
        return;
    }
    int last = static_cast<int>(list.size()) - 1;
    int target = (index < 0 || index > last) ? last : index;
    if (target == current) {
        return;
    }
    auto owned = std::move(list[static_cast<std::size_t>(current)]);
    // After the erase, target is the final position: in A B C D, moving A to 2 leaves B C D and
    // inserts to give B C A D. Only owners move, so raw Node pointers stay valid.
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, std::move(owned));
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->m_parent) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

// The caller receives ownership and must store it, or the node is freed. Scene pointer, dirty flag
// and activity are left as they were, for the caller to update.
std::unique_ptr<Node> Node::DetachSelf() {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            // Moved out before the erase, which would otherwise delete the node while its own
            // method runs.
            std::unique_ptr<Node> owned = std::move(*it);
            list.erase(it);
            m_parent = nullptr;
            return owned;
        }
    }
    throw std::logic_error("Node '" + m_name + "' is not in its parent's or scene's list");
}

// An index outside the list appends. Scene and transform are updated here, but not activity, so
// Create and SetParent call UpdateActiveInHierarchy afterwards.
void Node::AdoptChild(std::unique_ptr<Node> child, int index) {
    Node* raw = child.get();
    raw->m_parent = this;
    if (index < 0 || static_cast<std::size_t>(index) >= m_children.size()) {
        m_children.push_back(std::move(child));
    } else {
        m_children.insert(m_children.begin() + index, std::move(child));
    }
    raw->SetSceneRecursive(m_scene);
    raw->MarkTransformDirty();
}

void Node::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_children) {
        c->SetSceneRecursive(scene);
    }
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == m_parent) {
        return;
    }
    // Since parents own children, a loop would leave the nodes owning each other, cut off from the
    // scene. IsChildOf counts the node itself, so parenting to itself is refused too.
    if (parent && parent->IsChildOf(this)) {
        LogError("SetParent refused: '" + parent->m_name + "' is '" + m_name +
                 "' or one of its descendants");
        return;
    }
    if (parent && parent->m_engine != m_engine) {
        LogError("SetParent refused: the nodes belong to different worlds");
        return;
    }
    // Read before detaching, as these values depend on the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    Scene* scene = m_scene;
    std::unique_ptr<Node> owned = DetachSelf();
    if (parent) {
        parent->AdoptChild(std::move(owned), -1);
    } else {
        scene->m_roots.push_back(std::move(owned));
        MarkTransformDirty();
    }
    if (worldPositionStays) {
        SetRotation(worldRot);
        Vector3 parentScale = m_parent ? m_parent->lossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        // A world scale of 2 under a parent scale of 4 becomes 0.5; a parent axis of 0 cannot be
        // divided out, so the world value is stored. This writes the field directly and leaves the
        // dirty marking to SetPosition below.
        m_localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                        safeDiv(worldScale.z, parentScale.z)};
        SetPosition(worldPos);
    }
    // Runs last, so components are refreshed when the node already has its new place and
    // transform.
    UpdateActiveInHierarchy();
}

static Node* FindChildNamed(const std::vector<std::unique_ptr<Node>>& list, std::string_view name) {
    for (const auto& c : list) {
        if (c->name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // The path is shortened before the empty check, so the loop always advances. Empty parts
        // are skipped: "a//b" and "/a/b" both mean "a/b", while an empty path or one of slashes
        // alone gives null.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        current = FindChildNamed(current->m_children, part);
        if (!current) {
            return nullptr;
        }
    }
    return current == this ? nullptr : const_cast<Node*>(current);
}

Node* Node::FindDeep(std::string_view name) {
    if (m_name == name) {
        return this;
    }
    for (auto& c : m_children) {
        if (Node* found = c->FindDeep(name)) {
            return found;
        }
    }
    return nullptr;
}

// The flag is cleared only by localToWorld, which brings the parent up to date first, so a clean
// node cannot sit under a dirty one. The early return depends on that.
void Node::MarkTransformDirty() {
    ++m_transformVersion;
    if (m_dirty) {
        return;  // descendants of a dirty node are dirty already
    }
    m_dirty = true;
    for (auto& c : m_children) {
        c->MarkTransformDirty();
    }
}

void Node::SetLocalPosition(Vector3 position) {
    m_localPosition = position;
    MarkTransformDirty();
}

void Node::SetLocalRotation(Quaternion rotation) {
    m_localRotation = rotation;
    MarkTransformDirty();
}

void Node::SetLocalScale(Vector3 scale) {
    m_localScale = scale;
    MarkTransformDirty();
}

void Node::SetPosition(Vector3 worldPosition) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Node::rotation() const {
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

// World rotation is parent * local, so the parent's inverse goes on the left: a world turn of 120
// degrees about y under a parent turned 90 leaves 30.
void Node::SetRotation(Quaternion worldRotation) {
    SetLocalRotation(m_parent ? m_parent->rotation().Inverse() * worldRotation : worldRotation);
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// node sits under a non-uniformly scaled parent.
Vector3 Node::lossyScale() const {
    return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

// Recurses up through dirty ancestors only and caches the result. The reference points to that
// cache, so copy the matrix to keep a value across later changes.
const Matrix4x4& Node::localToWorld() const {
    if (m_dirty) {
        Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
        m_localToWorld = m_parent ? m_parent->localToWorld() * local : local;
        m_dirty = false;
    }
    return m_localToWorld;
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_node = this;
    m_components.push_back(std::move(component));
    // Called once the owner pointer and the list entry are in place, so code that runs from here
    // can already reach the node and find the component.
    raw->RefreshLive();
}

void Node::RemoveComponent(Component* component) {
    component->Teardown();
    for (auto it = m_components.begin(); it != m_components.end(); ++it) {
        if (it->get() == component) {
            // The list is settled before the component's destructor runs, because the owner leaves
            // the vector first.
            std::unique_ptr<Component> owned = std::move(*it);
            m_components.erase(it);
            return;  // owned is freed here
        }
    }
}

void Node::Teardown() {
    // Marked before the hooks run, so a Destroy call on this node from one of them does nothing.
    m_destroying = true;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->Teardown();
    }
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        m_components[i]->Teardown();
    }
}

}  // namespace engine
