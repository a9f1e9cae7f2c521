// The server's limits against hostile clients, over real loopback HTTP: bodies however they are
// sent, and range requests that would multiply an answer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

// Sends `request` as it stands and returns the status of the answer (0 when none came).
int RawStatus(int port, const std::string& request) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(sock);
        return 0;
    }
    ::send(sock, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[256] = {};
    const ssize_t got = ::recv(sock, buffer, sizeof buffer - 1, 0);
    ::close(sock);
    int status = 0;
    if (got > 12 && std::sscanf(buffer, "HTTP/1.%*d %d", &status) == 1) {
        return status;
    }
    return 0;
}

class HttpLimitsTest : public SandboxTest {
protected:
    void StartWithCatalogue() {
        auto options = Options();
        options.catalogueDir = MakeCatalogue(TempFolder("limits-catalogue"));
        Start(options);
    }
};

TEST_F(HttpLimitsTest, BodiesAreLimitedHoweverTheyAreSent) {
    StartWithCatalogue();
    const int port = server->Port();
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const std::string head = "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    const Case cases[] = {
        {"chunked", head + "Transfer-Encoding: chunked\r\n\r\n100000\r\n", 411},
        {"declared too long", head + "Content-Length: 104857600\r\n\r\nxx", 413},
        {"a length that is no number", head + "Content-Length: 12abc\r\n\r\n", 413},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RawStatus(port, c.request), c.status) << c.what;
    }
    // The server goes on answering.
    Client client(*server);
    EXPECT_EQ(client.Raw("/tuse/res/catalogue/pictures/p1.jvg").status, 200);
}

TEST_F(HttpLimitsTest, OneRangeIsServedAndManyAreRefused) {
    StartWithCatalogue();
    const int port = server->Port();
    const std::string get =
        "GET /tuse/res/catalogue/pictures/p1.jvg HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Connection: close\r\n";
    EXPECT_EQ(RawStatus(port, get + "Range: bytes=0-3\r\n\r\n"), 206);
    std::string many = "Range: bytes=0-3";
    for (int i = 0; i < 1000; ++i) {
        many += ",0-3";
    }
    EXPECT_EQ(RawStatus(port, get + many + "\r\n\r\n"), 416);
}

}  // namespace
}  // namespace sandbox_test
