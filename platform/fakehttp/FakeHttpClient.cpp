/*
 * Queues sent requests and answers the queue on Poll, while requests for hanging URLs sit in a
 * separate list that only Cancel takes them from. Answer picks the response in a fixed order: a
 * pending failure, then 405 for a method other than GET, then bytes in memory, then folders in the
 * order added, then 404. Requests are logged at Send, so cancelled and hanging ones count too.
 */
#include "platform/fakehttp/FakeHttpClient.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {

void FakeHttpClient::ServeBytes(const std::string& url, std::vector<std::uint8_t> body,
                                int status) {
    m_bytes[url] = {status, std::move(body)};
}

void FakeHttpClient::ServeFolder(const std::string& prefix, const std::string& folder) {
    m_folders.emplace_back(prefix, folder);
}

void FakeHttpClient::FailWithError(const std::string& url, const std::string& error, int times) {
    // Replaces an earlier failure for the same URL, of either kind, along with its remaining
    // count.
    m_failures[url] = {error, 0, times};
}

void FakeHttpClient::FailWithStatus(const std::string& url, int status, int times) {
    m_failures[url] = {"", status, times};
}

void FakeHttpClient::Hang(const std::string& url) {
    m_hanging.push_back(url);
}

std::shared_ptr<HttpCall> FakeHttpClient::Send(HttpRequest request) {
    auto call = std::make_shared<HttpCall>();
    // Logged by copy, since the request itself is moved into a list below.
    m_requests.push_back(request);
    // Decided at send time, so a later Hang does not hold back a request already queued.
    const bool hang = std::find(m_hanging.begin(), m_hanging.end(), request.url) != m_hanging.end();
    (hang ? m_hung : m_queue).push_back({std::move(request), call});
    return call;
}

void FakeHttpClient::Poll() {
    // Calls sent while answering wait for the next poll.
    std::vector<Queued> due;
    due.swap(m_queue);
    for (Queued& q : due) {
        q.call->Finish(Answer(q.request));
    }
}

void FakeHttpClient::Cancel(const std::shared_ptr<HttpCall>& call) {
    HttpResponse cancelled;
    cancelled.error = "cancelled";
    for (auto* list : {&m_queue, &m_hung}) {
        std::erase_if(*list, [&](const Queued& q) { return q.call == call; });
    }
    call->Finish(std::move(cancelled));
}

int FakeHttpClient::RequestCount(const std::string& url) const {
    return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(),
                                          [&](const HttpRequest& r) { return r.url == url; }));
}

HttpResponse FakeHttpClient::Answer(const HttpRequest& request) {
    HttpResponse response;
    if (auto f = m_failures.find(request.url); f != m_failures.end() && f->second.times > 0) {
        // Each failure uses up one count: with times = 2 the third request falls through to the
        // normal answer.
        f->second.times--;
        response.error = f->second.error;
        response.status = f->second.status;
        return response;
    }
    if (request.method != "GET") {
        response.status = 405;
        return response;
    }
    if (auto it = m_bytes.find(request.url); it != m_bytes.end()) {
        response.status = it->second.first;
        response.body = it->second.second;
        response.headers.push_back({"Content-Length", std::to_string(response.body.size())});
        return response;
    }
    for (const auto& [prefix, folder] : m_folders) {
        // rfind from position 0 can match only at the start, so this is a prefix test.
        if (request.url.rfind(prefix, 0) != 0) {
            continue;
        }
        std::string rest = request.url.substr(prefix.size());
        rest = rest.substr(0, rest.find('?'));
        if (rest.find("..") != std::string::npos) {
            break;
        }
        std::ifstream in(folder + "/" + rest, std::ios::binary);
        if (!in) {
            // The first matching prefix decides: a file that does not open ends in 404 without
            // trying later folders.
            break;
        }
        response.status = 200;
        response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        response.headers.push_back({"Content-Length", std::to_string(response.body.size())});
        return response;
    }
    response.status = 404;
    return response;
}

}  // namespace platform
