/*
 * Turns SIGTERM and SIGINT into a process-wide atomic that the handler sets and the object's
 * methods read, with the previous handlers stored for the destructor to restore.
 */
#include "platform/posix/TerminationSignal.h"

#include <csignal>

#include <atomic>
#include <stdexcept>

namespace platform {
namespace {

// Written from the handler: lock-free atomics are async-signal-safe.
std::atomic<int> g_signal{0};
std::atomic<bool> g_installed{false};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction g_previousTerm;
struct sigaction g_previousInt;

extern "C" void OnTermination(int number) {
    int none = 0;
    // Stores only over 0, so the first signal is kept: after SIGTERM, a later SIGINT finds a
    // non-zero value and changes nothing.
    g_signal.compare_exchange_strong(none, number);
}

}  // namespace

TerminationSignal::TerminationSignal() {
    if (g_installed.exchange(true)) {
        throw std::logic_error("TerminationSignal is already installed");
    }
    // Cleared before the handlers go in, so a signal from an earlier instance is not reported and
    // a new one is not lost.
    g_signal = 0;
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume: the loop notices the flag on its next turn.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &g_previousTerm);
    sigaction(SIGINT, &action, &g_previousInt);
}

TerminationSignal::~TerminationSignal() {
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGINT, &g_previousInt, nullptr);
    // Released last, so another instance cannot save these handlers as the previous ones.
    g_installed = false;
}

bool TerminationSignal::raised() const {
    return g_signal.load() != 0;
}

int TerminationSignal::signal() const {
    return g_signal.load();
}

}  // namespace platform
