#pragma once
// How much the sandbox's HTTP server takes from one client before it gives up on it: the size
// of a request head, how long a request may take to arrive, and how many connections one
// client address may hold. A client past a limit is answered and dropped; the others go on.

#include <chrono>
#include <cstddef>

namespace sandbox {

struct HttpLimits {
    // Header lines after the request line, and the bytes of the whole head; past either the
    // answer is 431 and the connection closes.
    int maxHeaderCount = 100;
    std::size_t maxHeaderBytes = 16 * 1024;
    // From the first byte of a request to the end of its head, and from there to the end of its
    // body; a client that trickles slower is dropped.
    std::chrono::milliseconds headTimeout{5000};
    std::chrono::milliseconds bodyTimeout{20000};
    // Open connections in all and from one client address; more are answered 503 and closed.
    // Every open connection has a thread of its own, so a stuck one never holds up another.
    int maxConnections = 512;
    int maxConnectionsPerAddress = 256;
};

}  // namespace sandbox
