#pragma once
// A behaviour attached to a node. The engine calls the hooks below; a component overrides the
// ones it needs. Awake runs once when the node is first active, OnEnable / OnDisable each time
// the component becomes (in)active, Start once before its first Update, OnDestroy when freed.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Node;
class Engine;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node* node() const { return m_node; }
    Engine& engine() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on a node that is active in the hierarchy.
    bool isActiveAndEnabled() const { return m_live; }

    template <typename T>
    T* GetComponent() const;

    // Starts a routine hosted by this component: it runs at once up to its first wait and is
    // then stepped by the frame loop. It stops when this component is destroyed or its node
    // deactivated. A routine on an inactive host does not start (the handle is empty).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& routine);
    void StopAllCoroutines();

    // Deferred to the end of the frame; Ref handles to it read as empty afterwards.
    static void Destroy(Component* component);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class FrameLoop;
    friend class SceneManager;

    // Called by the node when activity changes; runs Awake / OnEnable / OnDisable as needed.
    void RefreshLive();
    void Teardown();

    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;      // OnEnable ran and OnDisable has not
    bool m_tornDown = false;  // OnDestroy ran
    int m_slot = -1;          // index in the frame loop's update list
};

}  // namespace engine
