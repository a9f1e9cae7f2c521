#pragma once
// A scene object: a name, an active flag, a layer, a place in the tree and a transform, plus
// the components attached to it. Children are owned by their parent, root nodes by their scene.
// Nodes are made with Node::Create and freed with Node::Destroy (at the end of the frame).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class Engine;

class Node : public Object {
public:
    // A new node under parent, or a root of the active scene of the current World.
    static Node* Create(std::string name = "Node", Node* parent = nullptr);
    // Deferred to the end of the frame, with the node's children and components.
    static void Destroy(Node* node);
    // Moves the node's root into the persistent scene that survives replacing loads.
    static void DontDestroyOnLoad(Node* node);

    ~Node() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    int layer() const { return m_layer; }
    void SetLayer(int layer);  // 0..31

    // ---- tree
    Node* parent() const { return m_parent; }
    Node* root();
    Scene* scene() const;
    Engine& engine() const { return *m_engine; }
    bool IsPersistent() const;

    std::size_t childCount() const { return m_children.size(); }
    Node* GetChild(std::size_t index) const { return m_children.at(index).get(); }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    bool IsChildOf(const Node* ancestor) const;  // true for the node itself too

    // parent null makes it a root of its current scene. With worldPositionStays the world
    // position, rotation and (as far as possible) scale are kept.
    void SetParent(Node* parent, bool worldPositionStays = true);
    // A descendant by path of child names ("a/b/c"); null when missing.
    Node* Find(std::string_view path) const;
    // The first node of the whole subtree (depth first) with this name, including this one.
    Node* FindDeep(std::string_view name);

    // ---- transform
    Vector3 localPosition() const { return m_localPosition; }
    Quaternion localRotation() const { return m_localRotation; }
    Vector3 localScale() const { return m_localScale; }
    Vector3 localEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalScale(Vector3 scale);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const { return localToWorld().GetTranslation(); }
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    Vector3 lossyScale() const;

    const Matrix4x4& localToWorld() const;
    Matrix4x4 worldToLocal() const { return localToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorld().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocal().MultiplyPoint3x4(p); }
    Vector3 TransformVector(Vector3 v) const { return localToWorld().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const { return worldToLocal().MultiplyVector(v); }
    // Grows whenever this node's world transform may have changed.
    std::uint64_t transformVersion() const { return m_transformVersion; }

    // ---- components
    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_tornDown) {
                return t;
            }
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_tornDown) {
                out.push_back(t);
            }
        }
        return out;
    }

    // Depth first, this node first. Inactive nodes are skipped unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : m_children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->m_parent) {
            if (T* found = n->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    std::size_t componentCount() const { return m_components.size(); }
    Component* GetComponentAt(std::size_t index) const { return m_components.at(index).get(); }

private:
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend class FrameLoop;

    Node(Engine& engine, std::string name);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) {
            return;
        }
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_tornDown) {
                out.push_back(t);
            }
        }
        for (const auto& child : m_children) {
            child->CollectInChildren(out, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component);
    void RemoveComponent(Component* component);
    void UpdateActiveInHierarchy();
    void MarkTransformDirty();
    std::unique_ptr<Node> DetachSelf();
    void AdoptChild(std::unique_ptr<Node> child, int index);
    void SetSceneRecursive(Scene* scene);
    // Disables and runs OnDestroy for the subtree, children first; frees nothing.
    void Teardown();

    Engine* m_engine = nullptr;
    std::string m_name;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    int m_layer = 0;

    Node* m_parent = nullptr;
    Scene* m_scene = nullptr;  // for roots and descendants alike
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;

    Vector3 m_localPosition{};
    Quaternion m_localRotation{};
    Vector3 m_localScale{1, 1, 1};
    mutable Matrix4x4 m_localToWorld{};
    mutable bool m_dirty = true;
    std::uint64_t m_transformVersion = 0;
};

template <typename T>
T* Component::GetComponent() const {
    return m_node ? m_node->GetComponent<T>() : nullptr;
}

}  // namespace engine
