#pragma once
// The byte pipe under one accepted connection, plain TCP or TLS, on a non-blocking socket: a
// call that cannot go on says which readiness it waits for, and the caller decides how long to
// wait for it (the connection's deadlines live there).

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include <sys/types.h>

typedef struct ssl_ctx_st SSL_CTX;

namespace sandbox {

struct TransportIo {
    enum class Wait { None, Read, Write };
    // Bytes moved; 0 at the end of the stream; -1 when nothing moved (see `wait`).
    ssize_t bytes = -1;
    // What the call waits for when nothing moved; None means the connection failed.
    Wait wait = Wait::None;
};

class Transport {
public:
    virtual ~Transport() = default;
    virtual TransportIo Recv(char* data, std::size_t size) = 0;
    virtual TransportIo Send(const char* data, std::size_t size) = 0;
    // Bytes already decrypted and waiting (TLS); the socket may be quiet meanwhile.
    virtual bool Pending() const { return false; }
    // Ends the sending side; the peer still may send.
    virtual void CloseWrite() = 0;
    int Socket() const { return m_socket; }

protected:
    explicit Transport(int socket) : m_socket(socket) {}

private:
    int m_socket;
};

// Waits until the socket is ready for `wait` or `timeout` passes; false on a timeout or error.
bool AwaitSocket(int socket, TransportIo::Wait wait, std::chrono::milliseconds timeout);

// The numeric address and port of the socket's peer (`peer`) or its own end; empty on an error.
void SocketAddress(int socket, bool peer, std::string& ip, int& port);

// Makes the socket non-blocking. The caller keeps owning (and closes) it.
std::unique_ptr<Transport> PlainTransport(int socket);

// Does the TLS handshake within `timeout`; null when it fails or takes longer.
std::unique_ptr<Transport> TlsTransport(SSL_CTX* context, int socket,
                                        std::chrono::milliseconds timeout);

}  // namespace sandbox
