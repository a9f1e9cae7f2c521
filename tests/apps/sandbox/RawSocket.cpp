#include "tests/apps/sandbox/RawSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace sandbox_test {

int ConnectRaw(int port, const char* from) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from != nullptr) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        // The local port is left at zero, so the system picks a free one.
        if (::bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(sock);
            return -1;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

int ReadStatus(int sock) {
    char buffer[256] = {};
    const ssize_t got = ::recv(sock, buffer, sizeof buffer - 1, 0);
    int status = 0;
    // "HTTP/1.1 503" is 12 bytes, so a shorter or equal read counts as no answer; the minor
    // version is skipped and 503 returned.
    if (got > 12 && std::sscanf(buffer, "HTTP/1.%*d %d", &status) == 1) {
        return status;
    }
    return 0;
}

int RawStatus(int port, const std::string& request) {
    const int sock = ConnectRaw(port);
    if (sock < 0) {
        return 0;
    }
    ::send(sock, request.data(), request.size(), MSG_NOSIGNAL);
    const int status = ReadStatus(sock);
    ::close(sock);
    return status;
}

}  // namespace sandbox_test
