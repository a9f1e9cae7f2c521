#pragma once
// A file-serving HTTP client for tests and the offline host: answers GET requests from files
// in folders or from bytes in memory, by URL, fails on demand, and completes every call on the
// next Poll(). It records every request, so a test can tell what went over the "network".
// A backend: may use platform/api and the outside library it wraps; the app chooses it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/HttpClient.h"

namespace platform {

class FakeHttpClient final : public HttpClient {
public:
    // Serves url -> bytes.
    void ServeBytes(const std::string& url, std::vector<std::uint8_t> body, int status = 200);
    // Serves every URL that starts with prefix from the file at folder + the rest of the URL
    // (the query part removed). A path with ".." is refused with 404.
    void ServeFolder(const std::string& prefix, const std::string& folder);

    // The next requests for url end with a connection error (text) ...
    void FailWithError(const std::string& url, const std::string& error, int times = 1);
    // ... or with an HTTP status.
    void FailWithStatus(const std::string& url, int status, int times = 1);
    // Requests for url never complete until Cancel (to test waiting callers).
    void Hang(const std::string& url);

    std::shared_ptr<HttpCall> Send(HttpRequest request) override;
    void Poll() override;
    void Cancel(const std::shared_ptr<HttpCall>& call) override;

    const std::vector<HttpRequest>& requests() const { return m_requests; }
    int RequestCount(const std::string& url) const;
    std::size_t pending() const { return m_queue.size(); }

private:
    struct Failure {
        std::string error;
        int status = 0;
        int times = 0;
    };
    struct Queued {
        HttpRequest request;
        std::shared_ptr<HttpCall> call;
    };
    HttpResponse Answer(const HttpRequest& request);

    std::map<std::string, std::pair<int, std::vector<std::uint8_t>>> m_bytes;
    std::vector<std::pair<std::string, std::string>> m_folders;
    std::map<std::string, Failure> m_failures;
    std::vector<std::string> m_hanging;
    std::vector<Queued> m_queue;
    std::vector<Queued> m_hung;
    std::vector<HttpRequest> m_requests;
};

}  // namespace platform
