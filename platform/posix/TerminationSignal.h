#pragma once
// SIGTERM and SIGINT as a request to end the program the orderly way: while a
// TerminationSignal exists the two signals only set a flag that the main loop polls, so the
// game still saves and shuts down as if its window had been closed.

namespace platform {

class TerminationSignal {
public:
    // Installs the handlers; the previous ones are put back when this is destroyed. Only one
    // may exist at a time (the flag is process-wide); a second throws std::logic_error.
    TerminationSignal();
    ~TerminationSignal();
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

    // True once either signal arrived.
    bool raised() const;
    // The signal that arrived first, or 0.
    int signal() const;
};

}  // namespace platform
