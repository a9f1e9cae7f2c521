/*
 * Checks the probe that tells whether a video driver can be started, in three situations: one that
 * starts, an address without a server, and a server that stays silent. The driver and display are
 * chosen through environment variables, so each must be set before ProbeDisplay is called;
 * ScopedEnv puts them back afterwards.
 */
#include "platform/sdl/DisplayProbe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied at once, because the pointer from getenv may no longer be valid
        // after setenv.
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_had = true;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_had) {
            setenv(m_name.c_str(), m_old.c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::string m_old;
    // Tells a variable that was unset from one that was set, so the destructor knows whether to
    // restore or remove it.
    bool m_had = false;
};

TEST(DisplayProbe, AVideoDriverThatStartsAnswers) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    const platform::DisplayProbe probe = platform::ProbeDisplay(30.0);
    EXPECT_TRUE(probe.answers) << probe.reason;
}

TEST(DisplayProbe, NoServerAtTheAddressIsNoDisplay) {
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", ":93");
    ScopedEnv noAuth("XAUTHORITY", "/nonexistent");
    const platform::DisplayProbe probe = platform::ProbeDisplay(30.0);
    EXPECT_FALSE(probe.answers);
    EXPECT_FALSE(probe.reason.empty());
}

// An X server address that takes the connection and never replies: the program must not hang
// on it. The listening socket completes the connection but nobody ever answers.
TEST(DisplayProbe, ADisplayThatNeverAnswersIsGivenUp) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    int number = 0;
    // X display n listens on TCP port 6000 + n, so display 60 means port 6060. The loop ends at
    // the first port that can be bound; since n starts at 60, 0 can stand for "none found".
    for (int n = 60; n < 100 && number == 0; ++n) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            number = n;
        }
    }
    ASSERT_NE(number, 0) << "no free X display port on loopback";
    ASSERT_EQ(listen(listener, 4), 0);
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    // A host before the colon makes the X client connect over TCP, which is where the listener
    // waits.
    const std::string address = "127.0.0.1:" + std::to_string(number);
    ScopedEnv display("DISPLAY", address.c_str());
    // Half a second instead of 30, since this probe is expected to use up its whole time limit.
    const platform::DisplayProbe probe = platform::ProbeDisplay(0.5);
    EXPECT_FALSE(probe.answers);
    EXPECT_EQ(probe.reason, "the display does not answer");
    close(listener);
}

}  // namespace
