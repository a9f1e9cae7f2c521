// The libcurl client against loopback servers: what goes out, what comes back, and TLS that
// verifies against a test authority only when it is named in the CA file setting.

#include "platform/curl/CurlHttpClient.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "apps/sandbox/Server.h"
#include "tests/support/CaptureServer.h"
#include "tests/support/TestCertificate.h"

namespace {

using platform::CurlHttpClient;
using platform::HttpCall;
using platform::HttpRequest;
using test_support::MakeCertificate;

// Polls until the call is done (bounded), waiting for socket activity in between.
void Finish(CurlHttpClient& client, const std::shared_ptr<HttpCall>& call) {
    // Each round waits up to 5 ms, so a call that never ends fails the test after about ten
    // seconds rather than hanging it.
    for (int i = 0; i < 2000 && !call->IsDone(); ++i) {
        client.WaitForActivity(5);
        client.Poll();
    }
    ASSERT_TRUE(call->IsDone());
}

TEST(CurlHttpClient, SendsMethodHeadersInOrderAndBodyAndReadsTheAnswer) {
    CaptureServer server;
    // A 201 rather than a 200 shows that Succeeded accepts other success codes too.
    server.Script(
        {{201, {{"X-Token", "abc"}, {"Date", "Fri, 07 Apr 2023 02:00:00 GMT"}}, "hello"}});
    CurlHttpClient client;
    HttpRequest request;
    request.method = "PUT";
    request.url = server.BaseUrl() + "/a/b?x=1";
    // "zz" comes before "aa" on purpose: a client that sorted its headers would fail the order
    // check below.
    request.headers = {{"Content-Type", "text/plain"}, {"zz", "1"}, {"aa", "2"}};
    // The explicit length keeps the zero byte and what follows; built from the literal alone, the
    // string would end at "raw".
    request.body = std::string("raw\0bytes", 9);
    const auto call = client.Send(request);
    EXPECT_FALSE(call->IsDone());  // completes in a later poll, never inside Send
    Finish(client, call);

    const auto r = server.Requests().at(0);
    EXPECT_EQ(r.method, "PUT");
    EXPECT_EQ(r.target, "/a/b?x=1");
    EXPECT_EQ(r.body, std::string("raw\0bytes", 9));
    // Keeps just the headers set above, since the client also sends some of its own, such as Host.
    std::vector<std::string> names;
    for (const auto& [name, value] : r.headers) {
        if (name == "Content-Type" || name == "zz" || name == "aa") {
            names.push_back(name);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Content-Type", "zz", "aa"}));
    // libcurl adds Accept by default and Expect for some uploads, so their absence shows that the
    // client holds them back.
    EXPECT_FALSE(r.HasHeader("Accept"));
    EXPECT_FALSE(r.HasHeader("Expect"));

    const auto& response = call->response();
    EXPECT_EQ(response.status, 201);
    EXPECT_TRUE(response.Succeeded());
    EXPECT_EQ(std::string(response.body.begin(), response.body.end()), "hello");
    // Header names are matched without regard to case, and a name that was not received gives
    // null.
    ASSERT_NE(response.Header("x-token"), nullptr);
    EXPECT_EQ(*response.Header("X-TOKEN"), "abc");
    EXPECT_EQ(response.Header("st"), nullptr);
}

TEST(CurlHttpClient, HttpAndConnectionFailuresAreToldApart) {
    CaptureServer server;
    server.Script({{500, {}, "oops"}});
    CurlHttpClient client;
    const auto failed = client.Send({"GET", server.BaseUrl() + "/x", {}, "", 30});
    Finish(client, failed);
    EXPECT_TRUE(failed->response().IsHttpError());
    EXPECT_EQ(failed->response().status, 500);

    // A port nobody listens on.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so bind picks a free one. getsockname then reads
    // which, and closing the socket leaves that port without a listener.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(probe);
    const auto refused = client.Send(
        {"GET", "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/", {}, "", 30});
    Finish(client, refused);
    // No answer arrived, so the status stays 0; the 500 above was a full answer and counts as an
    // HTTP error instead.
    EXPECT_TRUE(refused->response().IsConnectionError());
    EXPECT_EQ(refused->response().status, 0);

    // A scheme other than HTTP also ends in a finished call with a connection error, not in an
    // exception from Send.
    const auto other = client.Send({"GET", "ftp://127.0.0.1/", {}, "", 30});
    Finish(client, other);
    EXPECT_TRUE(other->response().IsConnectionError());
}

// An answer longer than the request allows fails as a connection error and keeps no bytes;
// one within the limit arrives whole.
TEST(CurlHttpClient, AnswersBeyondTheRequestsLimitFail) {
    CaptureServer server;
    const std::string big(200000, 'x');
    server.Script({{200, {}, big}, {200, {}, big}});
    CurlHttpClient client;
    // The second limit equals the size of the body exactly, so this also pins the boundary: 200000
    // bytes are allowed when the limit is 200000.
    for (const std::size_t limit : {std::size_t{1000}, big.size()}) {
        SCOPED_TRACE(limit);
        HttpRequest request;
        request.url = server.BaseUrl() + "/big";
        request.maxResponseBytes = limit;
        const auto call = client.Send(request);
        Finish(client, call);
        const auto& response = call->response();
        if (limit < big.size()) {
            EXPECT_TRUE(response.IsConnectionError());
            EXPECT_NE(response.error.find("larger than 1000 bytes"), std::string::npos)
                << response.error;
            EXPECT_TRUE(response.body.empty());
        } else {
            EXPECT_TRUE(response.Succeeded());
            EXPECT_EQ(response.body.size(), big.size());
        }
    }
}

TEST(CurlHttpClient, CancelEndsTheCallAtOnce) {
    CaptureServer server;
    CurlHttpClient client;
    const auto call = client.Send({"GET", server.BaseUrl() + "/", {}, "", 30});
    // No poll comes between Send and the checks, so Cancel itself must finish the call and take it
    // off the pending list.
    client.Cancel(call);
    ASSERT_TRUE(call->IsDone());
    EXPECT_EQ(call->response().error, "cancelled");
    EXPECT_EQ(client.pending(), 0u);
}

// A kept-alive connection is let go at CloseConnections: the server side reads its end at once
// (a server stopping would otherwise wait for it to time out), and the client still works.
TEST(CurlHttpClient, CloseConnectionsLetsGoOfKeptConnections) {
    // A bare socket plays the server here, because the test has to hold the accepted connection
    // itself to see it close.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

    CurlHttpClient client;
    const auto call = client.Send({"GET", url, {}, "", 30});
    // Pumps the client until `fd` has something to read (bounded).
    auto pumpUntilReadable = [&client](int fd) {
        pollfd ready{fd, POLLIN, 0};
        // poll returns 0 when its 5 ms pass with nothing to read. The client advances only when
        // polled and shares this thread with the server side, so it must get a turn in between;
        // 400 rounds bound the wait to about two seconds.
        for (int i = 0; i < 400 && ::poll(&ready, 1, 5) == 0; ++i) {
            client.Poll();
        }
        return (ready.revents & POLLIN) != 0;
    };
    // A listener becomes readable when a connection waits to be accepted; the accepted socket does
    // so once request bytes arrive.
    ASSERT_TRUE(pumpUntilReadable(listener));
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(pumpUntilReadable(peer));
    char buffer[4096];
    ASSERT_GT(::recv(peer, buffer, sizeof buffer, 0), 0);
    // Content-Length tells the client where the body ends, so the answer is complete while the
    // connection stays open and can be kept.
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    ASSERT_EQ(::send(peer, answer.data(), answer.size(), 0), static_cast<ssize_t>(answer.size()));
    Finish(client, call);
    EXPECT_EQ(call->response().status, 200);

    // This call is never answered. It shows that CloseConnections also cancels calls still under
    // way, not just idle connections.
    const auto cancelled = client.Send({"GET", url, {}, "", 30});
    client.CloseConnections();
    EXPECT_EQ(cancelled->response().error, "cancelled");
    EXPECT_EQ(client.pending(), 0u);
    pollfd closed{peer, POLLIN, 0};
    ASSERT_EQ(::poll(&closed, 1, 2000), 1) << "the connection was kept";
    // A recv of 0 means an orderly close, and that no bytes of the cancelled request came before
    // it.
    EXPECT_EQ(::recv(peer, buffer, sizeof buffer, 0), 0);
    ::close(peer);
    ::close(listener);

    CaptureServer server;
    const auto again = client.Send({"GET", server.BaseUrl() + "/", {}, "", 30});
    Finish(client, again);
    EXPECT_EQ(again->response().status, 200);
}

TEST(CurlHttpClient, ManyRequestsCompleteOnOneClient) {
    CaptureServer server;
    CurlHttpClient client;
    std::vector<std::shared_ptr<HttpCall>> calls;
    for (int i = 0; i < 8; ++i) {
        calls.push_back(
            client.Send({"GET", server.BaseUrl() + "/" + std::to_string(i), {}, "", 30}));
    }
    // Finishing one call polls the client they all share, so the others move on too. A call
    // already done when its turn comes passes straight through Finish.
    for (const auto& call : calls) {
        Finish(client, call);
        EXPECT_EQ(call->response().status, 200);
    }
    EXPECT_EQ(server.Requests().size(), 8u);
}

TEST(CurlHttpClient, TlsIsVerifiedAndTrustsOnlyTheNamedAuthority) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("curl_tls_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    MakeCertificate(folder / "cert.pem", folder / "key.pem");
    // A second certificate unrelated to the server's, to show that naming some authority is not
    // enough: it has to be the right one.
    MakeCertificate(folder / "other.pem", folder / "other_key.pem");
    auto options = sandbox::RepositoryOptions(GAME_SOURCE_ROOT);
    options.threads = 2;
    options.tlsCertFile = folder / "cert.pem";
    options.tlsKeyFile = folder / "key.pem";
    sandbox::Server server(options);
    server.Start(0);
    const std::string url = server.BaseUrl() + "/tuse/res/zh_android/game.json";
    // rfind at position 0 is a prefix test. Over plain HTTP the cases below would say nothing
    // about certificates.
    ASSERT_EQ(url.rfind("https://", 0), 0u);

    const std::pair<std::string, bool> cases[] = {
        {"", false},                               // the system store does not know it
        {(folder / "other.pem").string(), false},  // another authority
        {(folder / "cert.pem").string(), true},
    };
    for (const auto& [caFile, trusted] : cases) {
        // The CA file is given at construction, so each case needs its own client; this also keeps
        // a connection from one case out of the next.
        CurlHttpClient client(platform::CurlHttpOptions{caFile, "test"});
        const auto call = client.Send({"GET", url, {}, "", 30});
        Finish(client, call);
        // A rejected certificate ends the call before any HTTP answer, so it shows up as a
        // connection error.
        EXPECT_EQ(call->response().IsConnectionError(), !trusted) << caFile;
        if (trusted) {
            EXPECT_EQ(call->response().status, 200);
        }
    }
    // Stopped before its certificate and key files are deleted.
    server.Stop();
    std::filesystem::remove_all(folder);
}

}  // namespace
