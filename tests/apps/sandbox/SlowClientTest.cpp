// Clients that hold connections open without finishing their requests, over real loopback
// sockets: they are dropped at the head's deadline, and meanwhile every other client is served.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/apps/sandbox/RawSocket.h"
#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

constexpr const char* kPicture = "/tuse/res/catalogue/pictures/p1.jvg";

class SlowClientTest : public SandboxTest {
protected:
    void StartWith(const sandbox::HttpLimits& limits) {
        auto options = Options();
        options.catalogueDir = MakeCatalogue(TempFolder("slow-catalogue"));
        options.httpLimits = limits;
        Start(options);
    }

    // Opens `count` connections from `from` that each start a request and never finish it.
    std::vector<int> StartedRequests(int count, const char* from = nullptr) {
        std::vector<int> socks;
        const std::string start =
            std::string("GET ") + kPicture + " HTTP/1.1\r\nHost: x\r\nX-Slow: ";
        for (int i = 0; i < count; ++i) {
            const int sock = ConnectRaw(server->Port(), from);
            if (sock >= 0) {
                ::send(sock, start.data(), start.size(), MSG_NOSIGNAL);
                socks.push_back(sock);
            }
        }
        return socks;
    }
};

// One more byte to every connection still open each time `tick` passes without news, until the
// server has dropped them all or `limit` has passed; returns when the last one went.
milliseconds TrickleUntilDropped(std::vector<int>& socks, milliseconds tick, milliseconds limit) {
    const auto start = SteadyClock::now();
    std::vector<pollfd> open;
    for (int sock : socks) {
        open.push_back({sock, POLLIN, 0});
    }
    while (!open.empty() && SteadyClock::now() - start < limit) {
        if (::poll(open.data(), open.size(), static_cast<int>(tick.count())) == 0) {
            for (const pollfd& entry : open) {
                ::send(entry.fd, "a", 1, MSG_NOSIGNAL);
            }
            continue;
        }
        std::erase_if(open, [](const pollfd& entry) {
            if (entry.revents == 0) {
                return false;
            }
            char rest[512];
            return ::recv(entry.fd, rest, sizeof rest, MSG_DONTWAIT) <= 0 ||
                   (entry.revents & (POLLHUP | POLLERR)) != 0;
        });
        for (pollfd& entry : open) {
            entry.revents = 0;
        }
    }
    for (int sock : socks) {
        ::close(sock);
    }
    socks.clear();
    EXPECT_TRUE(open.empty()) << open.size() << " slow clients were never dropped";
    return std::chrono::duration_cast<milliseconds>(SteadyClock::now() - start);
}

TEST_F(SlowClientTest, TricklingClientsAreDroppedAndDoNotStallOthers) {
    sandbox::HttpLimits limits;
    limits.headTimeout = milliseconds(1200);
    StartWith(limits);
    std::vector<int> slow = StartedRequests(80);
    ASSERT_EQ(slow.size(), 80u);

    // The server has fewer resident threads than slow clients; a normal client is answered
    // right away all the same.
    const auto asked = SteadyClock::now();
    Client client(*server);
    EXPECT_EQ(client.Raw(kPicture).status, 200);
    const auto answeredAfter = SteadyClock::now() - asked;
    EXPECT_LT(answeredAfter, limits.headTimeout / 2);

    const milliseconds dropped = TrickleUntilDropped(slow, milliseconds(20), milliseconds(4000));
    EXPECT_GE(dropped, limits.headTimeout / 2);
    EXPECT_LT(dropped, limits.headTimeout + milliseconds(1500));
}

TEST_F(SlowClientTest, ABodyThatTricklesIsDroppedAtItsDeadline) {
    sandbox::HttpLimits limits;
    limits.bodyTimeout = milliseconds(600);
    StartWith(limits);
    const int sock = ConnectRaw(server->Port());
    ASSERT_GE(sock, 0);
    const std::string head =
        "POST /login HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 100000\r\n\r\ncode=";
    ::send(sock, head.data(), head.size(), MSG_NOSIGNAL);
    std::vector<int> socks{sock};
    const milliseconds dropped = TrickleUntilDropped(socks, milliseconds(20), milliseconds(4000));
    EXPECT_GE(dropped, limits.bodyTimeout / 2);
    EXPECT_LT(dropped, limits.bodyTimeout + milliseconds(1500));
}

TEST_F(SlowClientTest, OneAddressHoldsNoMoreConnectionsThanAllowed) {
    sandbox::HttpLimits limits;
    limits.maxConnectionsPerAddress = 3;
    StartWith(limits);
    // Another loopback address stands for another client.
    const char* other = "127.0.0.2";
    const int probe = ConnectRaw(server->Port(), other);
    if (probe < 0) {
        GTEST_SKIP() << "no second loopback address to connect from";
    }
    ::close(probe);
    // Kept-alive connections that each have had an answer, so all three are admitted.
    std::vector<int> held;
    const std::string request = std::string("GET ") + kPicture + " HTTP/1.1\r\nHost: x\r\n\r\n";
    for (int i = 0; i < limits.maxConnectionsPerAddress; ++i) {
        held.push_back(ConnectRaw(server->Port(), other));
        ::send(held.back(), request.data(), request.size(), MSG_NOSIGNAL);
        EXPECT_EQ(ReadStatus(held.back()), 200);
    }
    const int extra = ConnectRaw(server->Port(), other);
    ::send(extra, request.data(), request.size(), MSG_NOSIGNAL);
    EXPECT_EQ(ReadStatus(extra), 503);
    ::close(extra);
    // Other addresses are not affected.
    Client client(*server);
    EXPECT_EQ(client.Raw(kPicture).status, 200);
    for (int sock : held) {
        ::close(sock);
    }
}

}  // namespace
}  // namespace sandbox_test
