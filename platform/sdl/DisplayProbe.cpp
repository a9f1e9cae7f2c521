/*
 * Forks a child that tries to start SDL video and reports through its exit code, while the parent
 * polls for that code until a deadline.
 */
#include "platform/sdl/DisplayProbe.h"

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace platform {

DisplayProbe ProbeDisplay(double timeoutSeconds) {
    const pid_t child = fork();
    if (child < 0) {
        return {false, "cannot start the display check"};
    }
    if (child == 0) {
        // _exit: the child must not run the parent's exit handlers or leak checks.
        const bool ok = SDL_Init(SDL_INIT_VIDEO) == 0;
        _exit(ok ? 0 : 1);
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child still runs, which leads on to the deadline check and
        // the short sleep.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            // A child ended by a signal has no exit code and counts as a display that cannot be
            // opened.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                return {true, ""};
            }
            return {false, "the display cannot be opened"};
        }
        if (done < 0) {
            return {false, "the display check was lost"};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            // Collects the killed child, which would otherwise stay behind as a zombie process.
            waitpid(child, &status, 0);
            return {false, "the display does not answer"};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace platform
