#pragma once
// The HTTP library's task queue for the sandbox: a connection is one task for as long as it
// stays open, so a fixed pool would let a few slow clients hold every worker. This pool keeps
// `resident` threads and starts more while all are busy, up to `most`; the extra ones end
// when they find no work.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

namespace sandbox {

class ConnectionPool final : public httplib::TaskQueue {
public:
    ConnectionPool(std::size_t resident, std::size_t most);
    ~ConnectionPool() override;

    void enqueue(std::function<void()> task) override;
    void shutdown() override;

private:
    void Work(std::size_t id);
    // Joins the threads that have ended. Called with the lock held.
    void Reap();
    std::size_t Spawn();

    const std::size_t m_resident;
    const std::size_t m_most;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::map<std::size_t, std::thread> m_threads;
    std::vector<std::size_t> m_ended;
    std::size_t m_nextId = 0;
    std::size_t m_idle = 0;
    bool m_stopping = false;
};

}  // namespace sandbox
