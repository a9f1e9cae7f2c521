/*
 * Runs queued tasks on a set of threads that grows and shrinks with the load. m_mutex guards the
 * queue, the thread map and the counters; only the tasks run outside it. A thread cannot join
 * itself, so a leaving worker puts its id in m_ended, and the next enqueue or shutdown joins it.
 */
#include "apps/sandbox/ConnectionPool.h"

#include <algorithm>

namespace sandbox {

ConnectionPool::ConnectionPool(std::size_t resident, std::size_t most)
    : m_resident(std::max<std::size_t>(1, resident)), m_most(std::max(m_resident, most)) {
    std::lock_guard lock(m_mutex);
    while (m_threads.size() < m_resident) {
        Spawn();
    }
}

ConnectionPool::~ConnectionPool() {
    shutdown();
}

// Needs the lock held. The new thread is counted idle at once, so an enqueue that comes before it
// runs doesn't start another needlessly.
std::size_t ConnectionPool::Spawn() {
    const std::size_t id = m_nextId++;
    ++m_idle;
    m_threads.emplace(id, std::thread([this, id] { Work(id); }));
    return id;
}

void ConnectionPool::Reap() {
    for (const std::size_t id : m_ended) {
        auto found = m_threads.find(id);
        if (found != m_threads.end()) {
            found->second.join();
            m_threads.erase(found);
        }
    }
    m_ended.clear();
}

void ConnectionPool::enqueue(std::function<void()> task) {
    std::lock_guard lock(m_mutex);
    Reap();
    m_tasks.push_back(std::move(task));
    // Compares with the whole queue, since a woken worker may not have taken its task yet: one
    // idle thread and two tasks start another.
    if (m_idle < m_tasks.size() && m_threads.size() < m_most) {
        Spawn();
    }
    m_wake.notify_one();
}

void ConnectionPool::shutdown() {
    std::map<std::size_t, std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
    }
    // Workers finish the queued tasks first; no new ones come once the listener has stopped.
    for (;;) {
        std::unique_lock lock(m_mutex);
        Reap();
        if (m_threads.empty()) {
            return;
        }
        // Workers need the lock to finish, so they are joined from a local map with it released.
        threads.swap(m_threads);
        lock.unlock();
        for (auto& [id, thread] : threads) {
            thread.join();
        }
        threads.clear();
    }
}

void ConnectionPool::Work(std::size_t id) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        // An empty queue after the wait means the pool is stopping.
        if (m_tasks.empty()) {
            break;
        }
        auto task = std::move(m_tasks.front());
        m_tasks.pop_front();
        --m_idle;
        lock.unlock();
        task();
        lock.lock();
        ++m_idle;
        // Threads beyond the resident ones leave when the queue has run dry.
        if (!m_stopping && m_tasks.empty() && m_threads.size() - m_ended.size() > m_resident) {
            break;
        }
    }
    --m_idle;
    m_ended.push_back(id);
}

}  // namespace sandbox
