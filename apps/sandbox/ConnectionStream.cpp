/*
 * Gives the HTTP library a stream that limits how large a request head may be and how long head
 * and body may take. AwaitRequest must come before each request, as it resets the counters and
 * starts the head's deadline. read then takes bytes from a buffer that Fill renews, counting them
 * until the blank line switches to the body's deadline. A broken limit is answered here directly,
 * after which the stream is closed to the library.
 */
#include "apps/sandbox/ConnectionStream.h"

#include <algorithm>
#include <cstring>

namespace sandbox {

namespace {

constexpr std::string_view kHeadTooLarge =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\n"
    "Connection: close\r\n\r\n";
constexpr std::string_view kTooSlow =
    "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
// What a refused client may still send before the connection closes anyway.
constexpr std::size_t kLingerBytes = 1 << 20;
constexpr std::chrono::milliseconds kLingerTime{500};
// How often a quiet keep-alive connection checks whether the server is stopping.
constexpr std::chrono::milliseconds kStopCheck{50};

}  // namespace

ConnectionStream::ConnectionStream(Transport& transport, const HttpLimits& limits,
                                   Millis readTimeout, Millis writeTimeout)
    : m_transport(transport),
      m_limits(limits),
      m_readTimeout(readTimeout),
      m_writeTimeout(writeTimeout) {}

// Returns true once there is something to read: bytes left in the buffer from the last request,
// data held by the transport, or a readable socket. The head's deadline starts only then, so idle
// time isn't charged to it.
bool ConnectionStream::AwaitRequest(Millis idle, const std::function<bool()>& stopping) {
    const auto until = Clock::now() + idle;
    while (m_begin == m_end && !m_transport.Pending()) {
        if (stopping()) {
            return false;
        }
        const auto left = std::chrono::duration_cast<Millis>(until - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // A long wait is cut into slices of at most 50 ms so that stopping is asked between them.
        if (AwaitSocket(m_transport.Socket(), TransportIo::Wait::Read,
                        std::min(left, kStopCheck))) {
            break;
        }
    }
    m_phase = Phase::Head;
    m_deadline = Clock::now() + m_limits.headTimeout;
    m_headBytes = 0;
    m_lineBytes = 0;
    m_lines = 0;
    return true;
}

// With 200 ms left to the deadline and a read timeout of 5 s, the wait is 200 ms; past the
// deadline the value is negative.
ConnectionStream::Millis ConnectionStream::ReadWait() const {
    if (m_phase == Phase::Idle) {
        return m_readTimeout;
    }
    const auto left = std::chrono::duration_cast<Millis>(m_deadline - Clock::now());
    return std::min(left, m_readTimeout);
}

ssize_t ConnectionStream::Fill() {
    for (;;) {
        // Checked before reading too: a client that keeps a little data always waiting would
        // otherwise never meet its deadline.
        if (m_phase != Phase::Idle && Clock::now() >= m_deadline) {
            Refuse(kTooSlow);
            return -1;
        }
        // Overwrites the buffer from its start, so Fill may be called only when all of it has been
        // consumed.
        const TransportIo io = m_transport.Recv(m_buffer.data(), m_buffer.size());
        if (io.bytes >= 0) {
            m_begin = 0;
            m_end = static_cast<std::size_t>(io.bytes);
            m_failed = m_failed || io.bytes == 0;
            return io.bytes;
        }
        // A wait cut short by the deadline is not a failure yet: the loop goes round and the check
        // at its top sends the 408.
        if (!AwaitSocket(m_transport.Socket(), io.wait, ReadWait()) &&
            (m_phase == Phase::Idle || Clock::now() < m_deadline)) {
            // Quiet for the library's whole read timeout, or the connection failed.
            m_failed = true;
            return -1;
        }
    }
}

// Returns false when a limit is broken. m_lines counts finished lines including the request line,
// hence the minus one: after a request line and two headers it is 3, which makes two headers. "\r"
// is left out of the line length, so both "\r\n" and "\n" can end the head.
bool ConnectionStream::CountHeadByte(char byte) {
    ++m_headBytes;
    if (byte == '\n') {
        if (m_lineBytes == 0 && m_lines > 0) {
            m_phase = Phase::Body;
            m_deadline = Clock::now() + m_limits.bodyTimeout;
            return true;
        }
        ++m_lines;
        m_lineBytes = 0;
    } else if (byte != '\r') {
        ++m_lineBytes;
    }
    // The request line has the library's own limit (414); a header line past the library's line
    // limit would only get a 400.
    const bool lineTooLong = m_lines > 0 && m_lineBytes >= CPPHTTPLIB_HEADER_MAX_LENGTH;
    return m_lines - 1 <= m_limits.maxHeaderCount && m_headBytes <= m_limits.maxHeaderBytes &&
           !lineTooLong;
}

// The answer goes out before the flags are set. From then on read fails and write pretends to
// succeed, so the library cannot send a second answer after this one.
void ConnectionStream::Refuse(std::string_view answer) {
    SendAll(answer.data(), answer.size());
    m_refused = true;
    m_failed = true;
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (m_refused) {
        return -1;
    }
    if (m_begin == m_end) {
        const ssize_t got = Fill();
        if (got <= 0) {
            return got;
        }
    }
    if (m_phase != Phase::Head) {
        const std::size_t count = std::min(size, m_end - m_begin);
        std::memcpy(ptr, m_buffer.data() + m_begin, count);
        m_begin += count;
        return static_cast<ssize_t>(count);
    }
    // Byte by byte up to the head's end, so that the body's deadline starts there.
    std::size_t count = 0;
    // If the buffer holds a 300-byte head and 50 bytes of body, this stops after the head at the
    // latest, and the next read copies the rest in one go.
    while (count < size && m_begin < m_end && m_phase == Phase::Head) {
        const char byte = m_buffer[m_begin++];
        ptr[count++] = byte;
        if (!CountHeadByte(byte)) {
            Refuse(kHeadTooLarge);
            return -1;
        }
    }
    return static_cast<ssize_t>(count);
}

// Goes on after partial sends until all is out. The write timeout applies to each wait, not to the
// whole answer.
ssize_t ConnectionStream::SendAll(const char* data, size_t size) {
    std::size_t sent = 0;
    while (sent < size) {
        const TransportIo io = m_transport.Send(data + sent, size - sent);
        if (io.bytes > 0) {
            sent += static_cast<std::size_t>(io.bytes);
        } else if (io.bytes == 0 || !AwaitSocket(m_transport.Socket(), io.wait, m_writeTimeout)) {
            m_failed = true;
            return -1;
        }
    }
    return static_cast<ssize_t>(sent);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (m_refused) {
        return static_cast<ssize_t>(size);
    }
    return SendAll(ptr, size);
}

// Closing a socket with unread input can reset the connection and lose the answer before the
// client reads it. So only the sending side is closed first, and input is thrown away until the
// client closes, 1 MiB has come or a wait runs out. The buffer is reused for this, so no request
// can be read afterwards.
void ConnectionStream::Linger() {
    m_transport.CloseWrite();
    const auto until = Clock::now() + kLingerTime;
    std::size_t drained = 0;
    while (drained < kLingerBytes) {
        const TransportIo io = m_transport.Recv(m_buffer.data(), m_buffer.size());
        if (io.bytes == 0) {
            return;
        }
        if (io.bytes > 0) {
            drained += static_cast<std::size_t>(io.bytes);
            continue;
        }
        const auto left = std::chrono::duration_cast<Millis>(until - Clock::now());
        if (!AwaitSocket(m_transport.Socket(), io.wait, left)) {
            return;
        }
    }
}

// The buffer and the transport are asked first, because the socket can be quiet while bytes
// already taken from it are waiting there.
bool ConnectionStream::is_readable() const {
    return m_begin < m_end || m_transport.Pending() ||
           AwaitSocket(m_transport.Socket(), TransportIo::Wait::Read, ReadWait());
}

bool ConnectionStream::is_writable() const {
    return AwaitSocket(m_transport.Socket(), TransportIo::Wait::Write, m_writeTimeout);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    SocketAddress(m_transport.Socket(), true, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    SocketAddress(m_transport.Socket(), false, ip, port);
}

socket_t ConnectionStream::socket() const {
    return m_transport.Socket();
}

}  // namespace sandbox
