/*
 * Moves bytes over a non-blocking socket, either directly or through OpenSSL, and turns the
 * differing error reports of both into one TransportIo result. The factory functions at the end
 * build the two kinds; the TLS one completes the handshake first, so a caller only gets a
 * transport that is ready for data. Neither kind closes the socket. AwaitSocket is the one place
 * that blocks, and the handshake loop uses it with a shrinking time budget.
 */
#include "apps/sandbox/Transport.h"

#include <cerrno>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

namespace sandbox {

namespace {

using Clock = std::chrono::steady_clock;
using Wait = TransportIo::Wait;

void MakeNonBlocking(int socket) {
    const int flags = ::fcntl(socket, F_GETFL, 0);
    ::fcntl(socket, F_SETFL, flags | O_NONBLOCK);
}

// Must run straight after the system call, before anything else can change errno. An interrupted
// call counts as one to try again, like a full or empty buffer; other errors give the default
// result, -1 with Wait::None, which means failure.
TransportIo FromErrno(ssize_t result, Wait wait) {
    if (result >= 0) {
        return {result, Wait::None};
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        return {-1, wait};
    }
    return {};
}

class Plain final : public Transport {
public:
    explicit Plain(int socket) : Transport(socket) { MakeNonBlocking(socket); }

    TransportIo Recv(char* data, std::size_t size) override {
        return FromErrno(::recv(Socket(), data, size, 0), Wait::Read);
    }
    TransportIo Send(const char* data, std::size_t size) override {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which ends the process by default.
        return FromErrno(::send(Socket(), data, size, MSG_NOSIGNAL), Wait::Write);
    }
    void CloseWrite() override { ::shutdown(Socket(), SHUT_WR); }
};

class Tls final : public Transport {
public:
    // Takes over the SSL object and frees it in the destructor. The socket stays with the caller.
    Tls(SSL* ssl, int socket) : Transport(socket), m_ssl(ssl) {}
    ~Tls() override { SSL_free(m_ssl); }

    TransportIo Recv(char* data, std::size_t size) override {
        const int got = SSL_read(m_ssl, data, static_cast<int>(size));
        return got > 0 ? TransportIo{got, Wait::None} : Failed(got);
    }
    TransportIo Send(const char* data, std::size_t size) override {
        const int sent = SSL_write(m_ssl, data, static_cast<int>(size));
        return sent > 0 ? TransportIo{sent, Wait::None} : Failed(sent);
    }
    bool Pending() const override { return SSL_pending(m_ssl) > 0; }
    void CloseWrite() override { SSL_shutdown(m_ssl); }

    // Steps the handshake: true when done, false when it failed; `wait` says what it waits for.
    bool Handshake(Wait& wait) {
        const int result = SSL_accept(m_ssl);
        if (result == 1) {
            wait = Wait::None;
            return true;
        }
        wait = Failed(result).wait;
        return false;
    }

private:
    // TLS may need the opposite direction, so a read can end up waiting for Wait::Write and the
    // other way round. A proper TLS close by the peer gives 0 bytes, the same end of stream a
    // plain recv reports.
    TransportIo Failed(int result) const {
        switch (SSL_get_error(m_ssl, result)) {
            case SSL_ERROR_WANT_READ:
                return {-1, Wait::Read};
            case SSL_ERROR_WANT_WRITE:
                return {-1, Wait::Write};
            case SSL_ERROR_ZERO_RETURN:
                return {0, Wait::None};
            default:
                return {};
        }
    }

    SSL* m_ssl;
};

}  // namespace

void SocketAddress(int socket, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int result = peer ? ::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length)
                            : ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ip.clear();
    port = 0;
    if (result != 0) {
        return;
    }
    // Families other than IPv4 and IPv6 leave the text empty and the port 0, the same as an error.
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

bool AwaitSocket(int socket, Wait wait, std::chrono::milliseconds timeout) {
    if (wait == Wait::None || timeout.count() <= 0) {
        return false;
    }
    pollfd entry{};
    entry.fd = socket;
    entry.events = wait == Wait::Read ? POLLIN : POLLOUT;
    const int ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
    // poll also reports errors and hang-ups as ready; the caller's next read or write then brings
    // out the actual failure.
    return ready > 0;
}

std::unique_ptr<Transport> PlainTransport(int socket) {
    return std::make_unique<Plain>(socket);
}

std::unique_ptr<Transport> TlsTransport(SSL_CTX* context, int socket,
                                        std::chrono::milliseconds timeout) {
    SSL* ssl = SSL_new(context);
    if (ssl == nullptr) {
        return nullptr;
    }
    MakeNonBlocking(socket);
    SSL_set_fd(ssl, socket);
    // From here the transport owns `ssl`, so the early return below frees it too.
    auto tls = std::make_unique<Tls>(ssl, socket);
    // One deadline covers the whole handshake. With a 5000 ms timeout, a first round that took
    // 1200 ms leaves 3800 for the next, so a slow peer can't renew its time by sending little
    // pieces.
    const auto deadline = Clock::now() + timeout;
    Wait wait = Wait::None;
    while (!tls->Handshake(wait)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // A failed handshake leaves `wait` at None, for which AwaitSocket returns false at once,
        // so failure and timeout both end here.
        if (!AwaitSocket(socket, wait, left)) {
            return nullptr;
        }
    }
    return tls;
}

}  // namespace sandbox
