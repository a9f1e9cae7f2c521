/*
 * Runs HTTP requests side by side on one curl multi handle. Send wraps each request in a Transfer,
 * has Configure point curl at it and files it under active, or under refused when curl did not
 * take it. Poll then lets curl work; the callbacks fill the Transfer's response, and Deliver hands
 * the outcome to the HttpCall the caller holds. Nothing moves between calls to Poll. The lists and
 * handles in Impl have no lock, so all calls on one client must come from one thread or be
 * serialised.
 */
#include "platform/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

namespace {

// curl's global setup belongs to the process, not to one client, so the flag lets the first client
// do it and later ones skip it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Strips blanks and line ends from both ends and keeps those inside: for " a b\r\n" first is 1 and
// last is 3, so 3 characters from 1 give "a b". Text of blanks alone gives "".
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Header names compare without regard to case. The size test must come first, as std::equal takes
// no end for b, and the casts keep negative char values away from tolower, where they are
// undefined.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// One request on the multi handle: the easy handle and everything curl points into.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    HttpResponse response;
    std::shared_ptr<HttpCall> call;
    bool tooLarge = false;

    // The easy handle must be off the multi handle before this runs, which is why the other
    // methods call curl_multi_remove_handle before they drop a Transfer. The header list lives
    // until here because curl uses it without copying it.
    ~Transfer() {
        if (headers != nullptr) {
            curl_slist_free_all(headers);
        }
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        // Checked before the chunk is stored, so the body never outgrows the limit. With a limit
        // of 10 and 8 bytes held, a chunk of 2 fits exactly, while one of 3 is refused. The flag
        // lets Deliver tell this case from other write errors.
        if (t->response.body.size() + n > t->request.maxResponseBytes) {
            t->tooLarge = true;
            return 0;  // curl ends the transfer with a write error
        }
        t->response.body.insert(t->response.body.end(), reinterpret_cast<std::uint8_t*>(data),
                                reinterpret_cast<std::uint8_t*>(data) + n);
        return n;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        const std::string_view line(data, n);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line (after "100 Continue"): only the last answer's headers count.
            t->response.headers.clear();
            return n;
        }
        // curl passes one header line per call, line end included, which Trim removes. The blank
        // line that closes the headers has no colon and is skipped, as is a line starting with
        // one. Splitting at the first colon keeps later ones in the value.
        const auto colon = line.find(':');
        if (colon != std::string_view::npos && colon > 0) {
            t->response.headers.push_back(
                {Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
        }
        return n;
    }
};

struct CurlHttpClient::Impl {
    CurlHttpOptions options;
    CURLM* multi = nullptr;
    // Held by pointer because curl keeps the address of each Transfer for its callbacks: it must
    // not change when the vector grows or closes a gap.
    std::vector<std::unique_ptr<Transfer>> active;
    std::vector<std::unique_ptr<Transfer>> refused;  // failed before reaching curl

    // Expects t to have its easy handle and its request already, and to stay at this address until
    // the transfer is off the multi handle.
    void Configure(Transfer& t) {
        CURL* e = t.easy;
        const HttpRequest& r = t.request;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        // Keeps curl from using signals for timeouts, which would affect the whole process.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect is not followed: the caller gets the 3xx status and its headers as the
        // answer.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        // Peer verification stays on: there is deliberately no option that disables it.
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caFile.empty()) {
            curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
        }
        // 1.5 seconds becomes 1500 ms for the whole transfer. Zero or a negative value leaves curl
        // without a total limit.
        if (r.timeoutSeconds > 0) {
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0));
        }
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);

        bool hasAgent = false;
        for (const HttpHeader& h : r.headers) {
            hasAgent = hasAgent || SameName(h.name, "User-Agent");
            t.headers = curl_slist_append(t.headers, (h.name + ": " + h.value).c_str());
        }
        // Only the caller's headers: no implicit "Accept" or "Expect: 100-continue".
        t.headers = curl_slist_append(t.headers, "Accept:");
        t.headers = curl_slist_append(t.headers, "Expect:");
        if (!hasAgent && !options.userAgent.empty()) {
            curl_easy_setopt(e, CURLOPT_USERAGENT, options.userAgent.c_str());
        }
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

        if (r.method == "GET") {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else if (r.method == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else {
            if (r.method == "POST" || !r.body.empty()) {
                // POSTFIELDS keeps only the pointer, so the bytes must stay untouched in t.request
                // until the transfer ends. The explicit size lets a body contain zero bytes.
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(r.body.size()));
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            }
            // POSTFIELDS makes the request a POST; this replaces the method word, so a PUT with a
            // body goes out as PUT.
            if (r.method != "POST") {
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
            }
        }
    }

    // CURLE_OK means only that an answer arrived, so a 404 is delivered with its status and body.
    // Status 0 marks a transfer that failed, with the reason in error and the partial body
    // dropped.
    void Deliver(Transfer& t, CURLcode result) {
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            t.response.status = static_cast<int>(status);
        } else {
            t.response.status = 0;
            t.response.error =
                t.tooLarge
                    ? "answer larger than " + std::to_string(t.request.maxResponseBytes) + " bytes"
                    : curl_easy_strerror(result);
            t.response.body.clear();
        }
        t.call->Finish(std::move(t.response));
    }
};

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : m_impl(std::make_unique<Impl>()) {
    GlobalInit();
    m_impl->options = std::move(options);
    m_impl->multi = curl_multi_init();
}

// Configure reads the option for each new request and curl copies the string, so transfers already
// started keep the file they began with.
void CurlHttpClient::SetCaFile(std::string caFile) {
    m_impl->options.caFile = std::move(caFile);
}

CurlHttpClient::~CurlHttpClient() {
    CancelAndClose();
}

// Each easy handle leaves the multi handle before it is freed, and the multi handle goes last.
// Setting multi to null makes a second run harmless; CloseConnections creates a new one
// afterwards.
void CurlHttpClient::CancelAndClose() {
    for (auto& t : m_impl->active) {
        curl_multi_remove_handle(m_impl->multi, t->easy);
        t->call->Finish(HttpResponse{0, {}, {}, "cancelled"});
    }
    m_impl->active.clear();
    if (m_impl->multi != nullptr) {
        curl_multi_cleanup(m_impl->multi);  // the connection cache goes with it
        m_impl->multi = nullptr;
    }
}

void CurlHttpClient::CloseConnections() {
    CancelAndClose();
    m_impl->multi = curl_multi_init();
}

std::shared_ptr<HttpCall> CurlHttpClient::Send(HttpRequest request) {
    auto t = std::make_unique<Transfer>();
    t->call = std::make_shared<HttpCall>();
    t->request = std::move(request);
    t->easy = curl_easy_init();
    // Copied now because t is moved into one of the lists before the return.
    std::shared_ptr<HttpCall> call = t->call;
    if (t->easy == nullptr) {
        t->response.error = "cannot create a transfer";
        // A failure is not reported from here but by the next Poll, so callers handle it the same
        // way as a failed transfer.
        m_impl->refused.push_back(std::move(t));
        return call;
    }
    m_impl->Configure(*t);
    if (curl_multi_add_handle(m_impl->multi, t->easy) != CURLM_OK) {
        t->response.error = "cannot start the transfer";
        m_impl->refused.push_back(std::move(t));
        return call;
    }
    m_impl->active.push_back(std::move(t));
    return call;
}

void CurlHttpClient::Poll() {
    for (auto& t : m_impl->refused) {
        t->call->Finish(std::move(t->response));
    }
    m_impl->refused.clear();
    if (m_impl->active.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(m_impl->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_impl->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        // Both values are copied out first: removing the handle invalidates msg.
        CURL* easy = msg->easy_handle;
        const CURLcode result = msg->data.result;
        curl_multi_remove_handle(m_impl->multi, easy);
        auto it = std::find_if(m_impl->active.begin(), m_impl->active.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        if (it == m_impl->active.end()) {
            continue;
        }
        // Taken out of active before delivery, so the list no longer counts this transfer when its
        // call finishes. done keeps it alive until Deliver returns.
        std::unique_ptr<Transfer> done = std::move(*it);
        m_impl->active.erase(it);
        m_impl->Deliver(*done, result);
    }
}

// Finishes the call at once, with status 0, rather than at the next Poll. A call that is not in
// active, such as one already delivered, is ignored.
void CurlHttpClient::Cancel(const std::shared_ptr<HttpCall>& call) {
    auto it = std::find_if(m_impl->active.begin(), m_impl->active.end(),
                           [&call](const auto& t) { return t->call == call; });
    if (it == m_impl->active.end()) {
        return;
    }
    curl_multi_remove_handle(m_impl->multi, (*it)->easy);
    (*it)->call->Finish(HttpResponse{0, {}, {}, "cancelled"});
    m_impl->active.erase(it);
}

// Only waits; Poll must follow to move data. True means that something was in flight, even if the
// time ran out without activity.
bool CurlHttpClient::WaitForActivity(int milliseconds) {
    if (m_impl->active.empty()) {
        return false;
    }
    int ready = 0;
    curl_multi_poll(m_impl->multi, nullptr, 0, milliseconds, &ready);
    return true;
}

std::size_t CurlHttpClient::pending() const {
    return m_impl->active.size() + m_impl->refused.size();
}

}  // namespace platform
