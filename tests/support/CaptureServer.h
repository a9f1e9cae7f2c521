/*
 * The constructor binds a loopback socket and starts one thread, which takes connections one after
 * another, reads a request up to its announced length, records it and sends an answer. A test
 * scripts answers, points its client at BaseUrl and then reads Requests. The test thread and the
 * serving thread share the answers, the index of the next one and the recorded requests, all under
 * one mutex.
 */
#pragma once
// A loopback HTTP server for wire tests: it keeps every request exactly as it arrived (request
// line, headers in their order, body) and answers each with the next scripted answer (the last
// one repeats). One request per connection.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct CapturedRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Ignores letter case and returns the first match. Sizes are compared first because std::equal
    // reads name for as long as k runs. A missing header and an empty one both give an empty
    // string.
    std::string Header(const std::string& name) const {
        for (const auto& [k, v] : headers) {
            if (k.size() == name.size() &&
                std::equal(k.begin(), k.end(), name.begin(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
                return v;
            }
        }
        return {};
    }
    // Unlike Header, this compares the name exactly, letter case included.
    bool HasHeader(const std::string& name) const {
        for (const auto& [k, v] : headers) {
            if (k == name) {
                return true;
            }
        }
        return false;
    }
    // Without a question mark find gives npos, and substr then returns the whole target.
    std::string Path() const { return target.substr(0, target.find('?')); }
    std::string Query() const {
        const auto mark = target.find('?');
        return mark == std::string::npos ? std::string() : target.substr(mark + 1);
    }
};

struct ScriptedAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body = R"({"code":6000,"msg":"ok","records":null})";
};

class CaptureServer {
public:
    CaptureServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 16);
        // Port 0 made the system pick a free port, so it has to be read back here for BaseUrl.
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~CaptureServer() {
        // A thread blocked in accept does not notice the flag; on Linux the shutdown below makes
        // accept fail, so Serve returns and join can finish.
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // Starts again at the first of the new answers; requests recorded so far stay.
    void Script(std::vector<ScriptedAnswer> answers) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers = std::move(answers);
        m_next = 0;
    }
    std::vector<CapturedRequest> Requests() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    void Serve() {
        while (!m_stop) {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) {
                return;
            }
            std::string raw;
            char buffer[4096];
            std::size_t headerEnd = std::string::npos;
            std::size_t wanted = 0;
            while (true) {
                const auto n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                raw.append(buffer, static_cast<std::size_t>(n));
                if (headerEnd == std::string::npos) {
                    // Searches all of raw, not just the new bytes, because the blank line may be
                    // split between two recv calls.
                    headerEnd = raw.find("\r\n\r\n");
                    if (headerEnd != std::string::npos) {
                        // With the blank line at offset 100 and a Content-Length of 20, reading
                        // goes on until 124 bytes are there.
                        wanted = headerEnd + 4 + ContentLength(raw.substr(0, headerEnd));
                    }
                }
                if (headerEnd != std::string::npos && raw.size() >= wanted) {
                    break;
                }
            }
            ScriptedAnswer answer;
            {
                // The request is recorded before its answer goes out, so a client that has its
                // response finds the request in Requests. A connection closed without sending
                // anything is recorded too, as an empty request, and uses up an answer.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(Parse(raw));
                if (!m_answers.empty()) {
                    // With two answers, requests get index 0, 1, 1 and so on: m_next keeps growing
                    // and is clamped here.
                    answer = m_answers[std::min(m_next, m_answers.size() - 1)];
                    ++m_next;
                }
            }
            std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\n";
            for (const auto& [k, v] : answer.headers) {
                out += k + ": " + v + "\r\n";
            }
            out += "Content-Length: " + std::to_string(answer.body.size()) +
                   "\r\nConnection: close\r\n\r\n" + answer.body;
            ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
            ::close(fd);
        }
    }

    // Gives 0 when the header is absent, so such a request counts as complete at its blank line.
    static std::size_t ContentLength(const std::string& head) {
        const CapturedRequest r = Parse(head + "\r\n\r\n");
        const std::string value = r.Header("Content-Length");
        return value.empty() ? 0 : std::stoul(value);
    }

    static CapturedRequest Parse(const std::string& raw) {
        CapturedRequest r;
        const auto headerEnd = raw.find("\r\n\r\n");
        const std::string head = raw.substr(0, headerEnd);
        r.body = headerEnd == std::string::npos ? std::string() : raw.substr(headerEnd + 4);
        std::size_t start = 0;
        bool first = true;
        while (start <= head.size()) {
            auto end = head.find("\r\n", start);
            if (end == std::string::npos) {
                end = head.size();
            }
            const std::string line = head.substr(start, end - start);
            if (first) {
                const auto s1 = line.find(' ');
                const auto s2 = line.find(' ', s1 + 1);
                r.method = line.substr(0, s1);
                // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6
                // characters from offset 4.
                r.target = line.substr(s1 + 1, s2 - s1 - 1);
                first = false;
            } else if (const auto colon = line.find(':'); colon != std::string::npos) {
                std::string value = line.substr(colon + 1);
                // A value of spaces only becomes empty: the search gives npos and erase removes
                // everything.
                value.erase(0, value.find_first_not_of(' '));
                r.headers.emplace_back(line.substr(0, colon), value);
            }
            start = end + 2;
        }
        return r;
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<ScriptedAnswer> m_answers;
    std::size_t m_next = 0;
    std::vector<CapturedRequest> m_requests;
};
