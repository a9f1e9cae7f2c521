#pragma once
// The HTTP client over libcurl: one multi handle driven without blocking from Poll(), so every
// answer is delivered on the thread that polls (the main thread, once per frame). Connections
// are reused between requests to the same host. TLS peers are always verified; a test
// certificate is trusted through the CA file setting, never by turning verification off.
// A backend: may use platform/api and the outside library it wraps; the app chooses it.

#include <memory>
#include <string>

#include "platform/api/HttpClient.h"

namespace platform {

struct CurlHttpOptions {
    // PEM bundle of trusted certificate authorities; empty uses the system's store.
    std::string caFile;
    // Sent as "User-Agent" unless a request names its own.
    std::string userAgent = "colorgame";
};

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(CurlHttpOptions options = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // The authorities trusted from the next request on (empty: the system's store).
    void SetCaFile(std::string caFile);

    std::shared_ptr<HttpCall> Send(HttpRequest request) override;
    void Poll() override;
    void Cancel(const std::shared_ptr<HttpCall>& call) override;

    // Blocks until a transfer has socket activity or the time has passed (hosts with nothing
    // else to do, and tests that wait for a loopback server). False when nothing is in flight.
    bool WaitForActivity(int milliseconds);

    // Requests handed over and not yet delivered.
    std::size_t pending() const;

    // Cancels what is in flight and closes the connections kept for reuse, so that a server
    // being stopped does not wait for them to time out. Later requests connect afresh.
    void CloseConnections();

private:
    void CancelAndClose();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
