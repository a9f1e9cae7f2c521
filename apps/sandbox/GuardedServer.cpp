/*
 * Runs one accepted connection from start to end. process_and_close_socket asks the
 * ConnectionTable for a place, Serve wraps the socket in a plain or TLS transport and feeds its
 * requests to the library one after another, and the place is given back before the socket closes.
 * The table is shared by the connection threads under its own mutex, and each successful Admit
 * must be matched by exactly one Release.
 */
#include "apps/sandbox/GuardedServer.h"

#include <string_view>
#include <type_traits>

#include <sys/socket.h>
#include <unistd.h>

#include "apps/sandbox/ConnectionPool.h"
#include "apps/sandbox/ConnectionStream.h"
#include "apps/sandbox/Transport.h"

namespace sandbox {

namespace {

constexpr std::string_view kBusy =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
// Threads beyond the connection limit, for the connections that are only told to go away.
constexpr int kRefusalThreads = 16;

std::chrono::milliseconds Millis(time_t seconds, time_t microseconds) {
    return std::chrono::milliseconds(seconds * 1000 + microseconds / 1000);
}

std::string PeerAddress(int socket) {
    std::string ip;
    int port = 0;
    SocketAddress(socket, true, ip, port);
    return ip;
}

}  // namespace

bool ConnectionTable::Admit(const std::string& address) {
    std::lock_guard lock(m_mutex);
    int& open = m_open[address];
    if (open >= m_limits.maxConnectionsPerAddress || m_total >= m_limits.maxConnections) {
        // The lookup above made an entry of 0 for a new address; unless a refusal removes it, the
        // map would grow with each address turned away.
        if (open == 0) {
            m_open.erase(address);
        }
        return false;
    }
    ++open;
    ++m_total;
    return true;
}

void ConnectionTable::Release(const std::string& address) {
    std::lock_guard lock(m_mutex);
    auto found = m_open.find(address);
    // The entry goes with the last connection of its address, so the map holds only addresses with
    // open connections.
    if (found != m_open.end() && --found->second == 0) {
        m_open.erase(found);
    }
    --m_total;
}

template <class Base>
bool GuardedServer<Base>::process_and_close_socket(socket_t sock) {
    const std::string address = PeerAddress(sock);
    bool served = false;
    // A refused client gets the 503 only on a plain connection, since a TLS client expects a
    // handshake first. That send neither blocks nor raises SIGPIPE, so a refusal does not hold up
    // the thread.
    if (m_table.Admit(address)) {
        served = Serve(sock);
        m_table.Release(address);
    } else if constexpr (!std::is_base_of_v<httplib::SSLServer, Base>) {
        ::send(sock, kBusy.data(), kBusy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

template <class Base>
bool GuardedServer<Base>::Serve(socket_t sock) {
    std::unique_ptr<Transport> transport;
    if constexpr (std::is_base_of_v<httplib::SSLServer, Base>) {
        transport = TlsTransport(this->ssl_context(), sock, m_limits.headTimeout);
    } else {
        transport = PlainTransport(sock);
    }
    if (!transport) {
        return false;
    }
    ConnectionStream stream(*transport, m_limits,
                            Millis(this->read_timeout_sec_, this->read_timeout_usec_),
                            Millis(this->write_timeout_sec_, this->write_timeout_usec_));
    const auto stopping = [this] { return this->svr_sock_ == INVALID_SOCKET; };
    const std::chrono::seconds idle(this->keep_alive_timeout_sec_);
    bool served = false;
    for (std::size_t left = this->keep_alive_max_count_; left > 0; --left) {
        if (!stream.AwaitRequest(idle, stopping)) {
            break;
        }
        bool closed = false;
        // The second argument has the library close after this answer: with a keep-alive count of
        // 1000, the thousandth request arrives here with left == 1.
        served = this->process_request(stream, left == 1 || stopping(), closed, nullptr);
        if (stream.Refused()) {
            stream.Linger();
            return false;
        }
        if (!served || closed || stream.Failed()) {
            break;
        }
    }
    return served;
}

// The member templates are defined in this source file, so other files can link only against the
// two bases instantiated here.
template class GuardedServer<httplib::Server>;
template class GuardedServer<httplib::SSLServer>;

httplib::TaskQueue* NewConnectionQueue(const HttpLimits& limits, int residentThreads) {
    // With 512 connections allowed and 8 resident threads this gives 512 + 16 = 528.
    const int most = std::max(residentThreads, limits.maxConnections) + kRefusalThreads;
    return new ConnectionPool(static_cast<std::size_t>(std::max(1, residentThreads)),
                              static_cast<std::size_t>(most));
}

}  // namespace sandbox
