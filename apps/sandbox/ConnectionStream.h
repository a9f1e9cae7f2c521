#pragma once
// The stream the HTTP library reads one connection's requests from, with the limits it does not
// have itself: the head of a request must arrive within `headTimeout` of its first byte and stay
// within the header count and size, the body within `bodyTimeout` of the head's end. A head
// past its limits is answered 431 right here; the library's own answer that follows is dropped.
// A request past its deadline is answered 408 the same way. Every single wait is also bounded by
// the library's read and write timeouts.

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include <httplib.h>

#include "apps/sandbox/HttpLimits.h"
#include "apps/sandbox/Transport.h"

namespace sandbox {

class ConnectionStream final : public httplib::Stream {
public:
    using Millis = std::chrono::milliseconds;

    ConnectionStream(Transport& transport, const HttpLimits& limits, Millis readTimeout,
                     Millis writeTimeout);

    // Waits up to `idle` for the first byte of the next request and starts its deadlines; false
    // when the client stays quiet or `stopping` turns true meanwhile.
    bool AwaitRequest(Millis idle, const std::function<bool()>& stopping);
    // A request was refused here (431, 408): the client must be given time to read that.
    bool Refused() const { return m_refused; }
    // Reading or writing failed, or the client ended its side: the connection must close.
    bool Failed() const { return m_failed; }
    // Ends sending and reads a little of what the client still sends, so that closing does not
    // reset the connection before the client has read the refusal.
    void Linger();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override;

private:
    enum class Phase { Idle, Head, Body };
    using Clock = std::chrono::steady_clock;

    // Reads more into the buffer: bytes read, 0 at the end of the stream, -1 on an error or
    // when the deadline has passed.
    ssize_t Fill();
    Millis ReadWait() const;
    // Counts one byte of the head; false when the head went past a limit.
    bool CountHeadByte(char byte);
    void Refuse(std::string_view answer);
    ssize_t SendAll(const char* data, size_t size);

    Transport& m_transport;
    HttpLimits m_limits;
    Millis m_readTimeout;
    Millis m_writeTimeout;
    Phase m_phase = Phase::Idle;
    Clock::time_point m_deadline{};
    std::size_t m_headBytes = 0;
    std::size_t m_lineBytes = 0;
    int m_lines = 0;
    bool m_refused = false;
    bool m_failed = false;
    std::array<char, 4096> m_buffer{};
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

}  // namespace sandbox
