/*
 * Runs an in-memory HTTP client through its request cycle without a network. Answers are
 * registered first, by exact URL or by URL prefix over a folder; Send returns a shared call, and
 * Poll fills in its response. Scripted failures and hangs override the registered answers, so each
 * test orders its setup, Send and Poll calls accordingly.
 */
#include "platform/fakehttp/FakeHttpClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

std::string Text(const HttpResponse& r) {
    return std::string(r.body.begin(), r.body.end());
}

TEST(FakeHttpClient, AnswersOnTheNextPollFromMemoryOrAFolder) {
    const auto folder = std::filesystem::temp_directory_path() / "fakehttp-test";
    std::filesystem::create_directories(folder / "sub");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is requested.
    std::ofstream(folder / "sub" / "a.txt") << "from disk";

    FakeHttpClient http;
    http.ServeBytes("http://x.test/m", {'h', 'i'});
    http.ServeFolder("http://cdn.test/", folder.string());
    auto memory = http.Send({"GET", "http://x.test/m", {}, "", 30});
    // The query has to be dropped to reach the file sub/a.txt.
    auto file = http.Send({"GET", "http://cdn.test/sub/a.txt?v=2", {}, "", 30});
    auto escape = http.Send({"GET", "http://cdn.test/../etc/passwd", {}, "", 30});
    auto missing = http.Send({"GET", "http://cdn.test/none", {}, "", 30});
    auto post = http.Send({"POST", "http://x.test/m", {}, "body", 30});
    EXPECT_FALSE(memory->IsDone());  // never inside Send
    http.Poll();
    EXPECT_EQ(Text(memory->response()), "hi");
    // Lookup ignores the case of the header name and returns a pointer, null when the header is
    // absent, as with Date.
    EXPECT_EQ(*memory->response().Header("content-LENGTH"), "2");
    EXPECT_EQ(memory->response().Header("Date"), nullptr);
    EXPECT_EQ(Text(file->response()), "from disk");
    EXPECT_EQ(escape->response().status, 404);
    EXPECT_EQ(missing->response().status, 404);
    EXPECT_TRUE(missing->response().IsHttpError());
    EXPECT_EQ(post->response().status, 405);
    // The refused POST counts too: one GET and one POST make 2.
    EXPECT_EQ(http.RequestCount("http://x.test/m"), 2);
    std::filesystem::remove_all(folder);
}

TEST(FakeHttpClient, FailsOnDemandAndHangsUntilCancelled) {
    FakeHttpClient http;
    http.ServeBytes("http://x.test/f", {'o', 'k'});
    // The last argument limits the failure to one request, so the second gets the served bytes
    // again.
    http.FailWithError("http://x.test/f", "timed out", 1);
    auto first = http.Send({"GET", "http://x.test/f", {}, "", 30});
    http.Poll();
    EXPECT_TRUE(first->response().IsConnectionError());
    EXPECT_EQ(first->response().error, "timed out");
    auto second = http.Send({"GET", "http://x.test/f", {}, "", 30});
    http.Poll();
    EXPECT_TRUE(second->response().Succeeded());

    http.FailWithStatus("http://x.test/f", 503, 1);
    auto third = http.Send({"GET", "http://x.test/f", {}, "", 30});
    http.Poll();
    EXPECT_EQ(third->response().status, 503);

    http.Hang("http://x.test/h");
    auto hung = http.Send({"GET", "http://x.test/h", {}, "", 30});
    for (int i = 0; i < 10; ++i)
        http.Poll();
    EXPECT_FALSE(hung->IsDone());
    // Cancelling finishes the call at once, with no Poll needed.
    http.Cancel(hung);
    EXPECT_TRUE(hung->IsDone());
    EXPECT_EQ(hung->response().error, "cancelled");
}

}  // namespace
}  // namespace platform
