/*
 * Keeps a component's hooks, its place in the frame loop and its routines in step with its node's
 * activity. Changes of the enabled flag and Teardown both go through RefreshLive, which compares
 * the wanted state with m_live and runs only the hooks for the difference. Destroy merely queues
 * the component; the frame loop removes it when it flushes.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

Component::~Component() {
    // A component freed without going through Teardown (its whole World is going away) must
    // still leave the update list and its routines.
    if (m_node) {
        Engine& e = m_node->engine();
        if (m_slot >= 0) {
            e.loop().Unregister(this);
        }
        e.routines().StopAll(this);
    }
}

Engine& Component::engine() const {
    return m_node->engine();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    RefreshLive();
}

void Component::RefreshLive() {
    if (!m_node) {
        return;
    }
    bool nodeActive = m_node->activeInHierarchy() && !m_tornDown;
    if (nodeActive && !m_awoken) {
        // Set before the hook, so a RefreshLive triggered from inside Awake does not run it again.
        // Awake may also deactivate the node, hence the second reading of nodeActive.
        m_awoken = true;
        Awake();
        nodeActive = m_node->activeInHierarchy() && !m_tornDown;
    }
    bool shouldLive = nodeActive && m_enabled;
    FrameLoop& loop = m_node->engine().loop();
    if (shouldLive && !m_live) {
        m_live = true;
        loop.Register(this);
        // Disabling and enabling again before Start queues the component twice; RunStarts skips
        // the second entry because m_started is set by then.
        if (!m_started) {
            loop.QueueStart(this);
        }
        OnEnable();
    } else if (!shouldLive && m_live) {
        m_live = false;
        loop.Unregister(this);
        OnDisable();
    }
    // Routines stop with their host's node, not when only the component is disabled.
    if (!nodeActive) {
        m_node->engine().routines().StopAll(this);
    }
}

void Component::Teardown() {
    if (m_tornDown) {
        return;
    }
    m_destroying = true;
    // Must precede RefreshLive, which then sees the component as inactive and runs OnDisable
    // before OnDestroy. A component that never awoke gets no OnDestroy.
    m_tornDown = true;
    RefreshLive();
    if (m_awoken) {
        OnDestroy();
    }
    m_node->engine().routines().StopAll(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!m_node || !m_node->activeInHierarchy() || m_tornDown) {
        LogError("StartCoroutine refused: the host component's node is inactive or destroyed");
        return {};
    }
    return m_node->engine().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& routine) {
    if (m_node) {
        m_node->engine().routines().Stop(routine);
    }
}

void Component::StopAllCoroutines() {
    if (m_node) {
        m_node->engine().routines().StopAll(this);
    }
}

void Component::Destroy(Component* component) {
    if (!component || component->m_destroying || !component->m_node) {
        return;
    }
    component->m_destroying = true;
    component->m_node->engine().loop().QueueDestroy(component);
}

}  // namespace engine
