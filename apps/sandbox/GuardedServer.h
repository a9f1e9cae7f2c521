#pragma once
// The HTTP library's server with the sandbox's own connection handling in place of the
// library's: every connection is admitted against the per-address and total limits, then read
// through a ConnectionStream with its deadlines, while the library still parses, routes and
// answers each request. The library's keep-alive, read and write settings stay in force.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <httplib.h>

#include "apps/sandbox/HttpLimits.h"

namespace sandbox {

// Open connections by client address.
class ConnectionTable {
public:
    explicit ConnectionTable(const HttpLimits& limits) : m_limits(limits) {}

    // False when the address or the server has as many open connections as allowed.
    bool Admit(const std::string& address);
    void Release(const std::string& address);

private:
    HttpLimits m_limits;
    std::mutex m_mutex;
    std::map<std::string, int> m_open;
    int m_total = 0;
};

// `Base` is httplib::Server or httplib::SSLServer; `args` are the base's own.
template <class Base>
class GuardedServer final : public Base {
public:
    template <class... Args>
    explicit GuardedServer(const HttpLimits& limits, Args&&... args)
        : Base(std::forward<Args>(args)...), m_limits(limits), m_table(limits) {}

private:
    bool process_and_close_socket(socket_t sock) override;
    bool Serve(socket_t sock);

    HttpLimits m_limits;
    ConnectionTable m_table;
};

// A task queue whose threads grow with the open connections up to the limit.
httplib::TaskQueue* NewConnectionQueue(const HttpLimits& limits, int residentThreads);

}  // namespace sandbox
