#pragma once
// The HTTP client the game sends its requests through. A request is handed over whole; its
// answer arrives later, on the main thread, when the frame loop polls the client, so a
// routine can wait on the returned pending call across frames.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<HttpHeader> headers;  // sent in this order
    std::string body;                 // raw bytes
    double timeoutSeconds = 30.0;
    // An answer body longer than this fails the request as a connection error, so a hostile
    // peer cannot make the game hold an unbounded answer.
    std::size_t maxResponseBytes = kDefaultMaxResponseBytes;

    static constexpr std::size_t kDefaultMaxResponseBytes = 16u << 20;
};

struct HttpResponse {
    int status = 0;  // 0 when no answer came (see error)
    std::vector<HttpHeader> headers;
    std::vector<std::uint8_t> body;
    std::string error;  // connection failure, time-out or cancellation; empty otherwise

    // The first header of that name, compared without regard to case; null when absent.
    const std::string* Header(std::string_view name) const {
        for (const HttpHeader& h : headers) {
            if (h.name.size() == name.size() &&
                std::equal(h.name.begin(), h.name.end(), name.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) ==
                           std::tolower(static_cast<unsigned char>(b));
                })) {
                return &h.value;
            }
        }
        return nullptr;
    }

    bool IsConnectionError() const { return !error.empty(); }
    bool IsHttpError() const { return error.empty() && (status < 200 || status >= 300); }
    bool Succeeded() const { return !IsConnectionError() && !IsHttpError(); }
};

// One request in flight. Backends fill it in Poll(); callers read it once IsDone().
class HttpCall {
public:
    bool IsDone() const { return m_done; }
    const HttpResponse& response() const { return m_response; }

    // For backends: delivers the answer (only the first one counts).
    void Finish(HttpResponse response) {
        if (!m_done) {
            m_response = std::move(response);
            m_done = true;
        }
    }

private:
    bool m_done = false;
    HttpResponse m_response;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Starts the request; the call completes in a later Poll(), never inside Send.
    virtual std::shared_ptr<HttpCall> Send(HttpRequest request) = 0;

    // Delivers finished answers; the frame loop calls it once per frame on the main thread.
    virtual void Poll() = 0;

    // Ends a call early with the error "cancelled"; nothing when it is already done.
    virtual void Cancel(const std::shared_ptr<HttpCall>& call) = 0;
};

}  // namespace platform
