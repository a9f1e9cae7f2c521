#pragma once
// Plain loopback sockets for the tests that must send what no HTTP client library would: heads
// past the limits, requests that trickle in byte by byte, many connections from one address.

#include <string>

namespace sandbox_test {

// A connected socket to 127.0.0.1:port from the local address `from` (null: any), or -1.
int ConnectRaw(int port, const char* from = nullptr);

// Reads the status of the answer arriving on `sock` (0 when none came or it closed first).
int ReadStatus(int sock);

// Sends `request` as it stands on a fresh connection and returns the status of the answer.
int RawStatus(int port, const std::string& request);

}  // namespace sandbox_test
