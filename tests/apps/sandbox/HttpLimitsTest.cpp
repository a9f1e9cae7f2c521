// The server's limits against hostile clients, over real loopback HTTP: bodies however they are
// sent, range requests that would multiply an answer, and request heads past their size.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/apps/sandbox/RawSocket.h"
#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

class HttpLimitsTest : public SandboxTest {
protected:
    // Puts a small catalogue into a temporary folder, so that the tests have a picture to fetch
    // without logging in.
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
    // Written out by hand, since an ordinary HTTP client would not send such requests. The blank
    // line that ends the head is left to each case, which first adds its own headers.
    const std::string head = "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    // The second case declares 100 MiB but sends two bytes: the refusal has to follow from the
    // declared length, without waiting for the body.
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
    // Both ends of a range are included, so this asks for four bytes.
    EXPECT_EQ(RawStatus(port, get + "Range: bytes=0-3\r\n\r\n"), 206);
    std::string many = "Range: bytes=0-3";
    // The header ends up with 1001 ranges in about 4 KB. The expected 416 shows that it is refused
    // for its ranges and not as an oversized head, which would give 431.
    for (int i = 0; i < 1000; ++i) {
        many += ",0-3";
    }
    EXPECT_EQ(RawStatus(port, get + many + "\r\n\r\n"), 416);
}

TEST_F(HttpLimitsTest, HeadsPastTheirLimitsAreRefusedWith431) {
    StartWithCatalogue();
    const int port = server->Port();
    // The cases are computed from the default limits, so they move along when a limit is changed.
    const sandbox::HttpLimits limits;
    const std::string head = "GET /tuse/res/catalogue/pictures/p1.jvg HTTP/1.1\r\nHost: x\r\n";
    const auto headers = [](int count, std::size_t valueBytes) {
        std::string lines;
        for (int i = 0; i < count; ++i) {
            lines += "X-H" + std::to_string(i) + ": " + std::string(valueBytes, 'v') + "\r\n";
        }
        return lines;
    };
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    // The Host line counts as a header, so one less than the maximum fills the limit exactly and
    // the maximum itself is one too many. In the last case eight values of a sixth of the byte
    // limit add up to a third more than is allowed.
    const Case cases[] = {
        {"as many headers as allowed", head + headers(limits.maxHeaderCount - 1, 8) + "\r\n", 200},
        {"one header too many", head + headers(limits.maxHeaderCount, 8) + "\r\n", 431},
        {"one header line too large", head + headers(1, 20 * 1024) + "\r\n", 431},
        {"small headers too large together", head + headers(8, limits.maxHeaderBytes / 6) + "\r\n",
         431},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RawStatus(port, c.request), c.status) << c.what;
    }
    Client client(*server);
    EXPECT_EQ(client.Raw("/tuse/res/catalogue/pictures/p1.jvg").status, 200);
}

TEST_F(HttpLimitsTest, EndlessHeaderLinesGetTheirAnswerAndTheConnectionCloses) {
    StartWithCatalogue();
    const int sock = ConnectRaw(server->Port());
    ASSERT_GE(sock, 0);
    // Bounds each receive to two seconds, so a silent server cannot hang the test.
    const timeval bound{2, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    // A block of at least 16 KB of header lines without the blank line that would end the head, so
    // the server cannot wait for the end before it answers.
    const std::string lines = [] {
        std::string text = "GET / HTTP/1.1\r\n";
        while (text.size() < 16 * 1024) {
            text += "X-Flood: 0123456789abcdef0123456789abcdef\r\n";
        }
        return text;
    }();
    // Sends until the answer is there, at most 100 MB.
    pollfd entry{sock, POLLIN, 0};
    for (std::size_t sent = 0; sent < (std::size_t{100} << 20); sent += lines.size()) {
        // Stops when sending fails or when an answer can be read; the poll does not wait.
        // MSG_NOSIGNAL turns a closed connection into an error, where a signal would end the test
        // process.
        if (::send(sock, lines.data(), lines.size(), MSG_NOSIGNAL) < 0 ||
            ::poll(&entry, 1, 0) > 0) {
            break;
        }
    }
    // Sending may have failed before the answer was seen, so it gets up to two more seconds to
    // arrive.
    ASSERT_EQ(::poll(&entry, 1, 2000), 1);
    EXPECT_EQ(ReadStatus(sock), 431);
    // Nothing more follows: the server has closed its side.
    char rest[4096];
    ssize_t got = 0;
    // Reads away what is left of the answer after its status; 0 means that the server has closed
    // the connection.
    while ((got = ::recv(sock, rest, sizeof rest, 0)) > 0) {
    }
    EXPECT_LE(got, 0);
    ::close(sock);
}

}  // namespace
}  // namespace sandbox_test
