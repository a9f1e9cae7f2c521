/*
 * Sets faults on single paths of a running server and checks what a client then receives. Faults
 * are set either directly through the server object or as JSON posted to the admin endpoint, which
 * has to be enabled in the options before the start. A fault limited to one request is gone after
 * it, while one without a count stays until its path is cleared.
 */
#include <gtest/gtest.h>

#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

class FaultTest : public SandboxTest {};

TEST_F(FaultTest, EachFaultSpoilsTheAnswerAsAsked) {
    Start();
    Client client = LoggedIn("rosa");
    // The check is a plain function pointer, so the lambdas in the table cannot capture anything
    // and get the reply as their argument.
    struct Case {
        const char* name;
        sandbox::Fault fault;
        void (*check)(const Reply&);
    };
    const Case cases[] = {
        {"status", {.httpStatus = 503}, [](const Reply& r) { EXPECT_EQ(r.status, 503); }},
        {"code",
         {.code = 7001, .msg = "当前微信已绑定过其他设备"},
         [](const Reply& r) {
             EXPECT_EQ(r.Code(), 7001);
             EXPECT_EQ(r.Msg(), "当前微信已绑定过其他设备");
         }},
        {"truncated",
         {.truncateBody = true},
         [](const Reply& r) {
             // The status still says 200 and some text arrives, but it does not parse, which the
             // client shows as a null body.
             EXPECT_EQ(r.status, 200);
             EXPECT_TRUE(r.body.is_null());
             EXPECT_FALSE(r.text.empty());
         }},
        {"not JSON",
         {.nonJsonBody = true},
         [](const Reply& r) {
             EXPECT_TRUE(r.body.is_null());
             EXPECT_EQ(r.text.rfind("<html>", 0), 0u);
         }},
        {"no Date",
         {.omitDate = true},
         [](const Reply& r) {
             // All but the header is a normal answer; a header that is not there reads as empty
             // text.
             EXPECT_EQ(r.Code(), 6000);
             EXPECT_EQ(r.Header("Date"), "");
         }},
        {"dropped", {.dropConnection = true}, [](const Reply& r) { EXPECT_EQ(r.status, 0); }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The table is const, so the limit of one request is set on a copy.
        sandbox::Fault fault = testCase.fault;
        fault.times = 1;
        server->Faults().Set("/user/info", fault);
        testCase.check(client.Get("/user/info"));
        // The same client goes on after each fault, even after the dropped connection.
        const Reply after = client.Get("/user/info");
        EXPECT_EQ(after.Code(), 6000) << "a fault for one request is gone after it";
        EXPECT_FALSE(after.Header("Date").empty());
    }
}

TEST_F(FaultTest, DelayOutlastsAShortClientTimeout) {
    Start();
    server->Faults().Set("/tuse/res/zh/game.json", {.delayMs = 400, .times = 1});
    httplib::Client http("127.0.0.1", server->Port());
    // Seconds and microseconds: the client waits 50 ms, an eighth of the 400 ms delay.
    http.set_read_timeout(0, 50'000);
    EXPECT_FALSE(http.Get("/tuse/res/zh/game.json"));
}

TEST_F(FaultTest, AdminEndpointSetsAndClearsFaults) {
    auto options = Options();
    options.adminEndpoint = true;
    Start(options);
    httplib::Client http("127.0.0.1", server->Port());
    // The fault carries no count, so it has to hit both requests that follow.
    const auto set = http.Post(
        "/sandbox/admin/faults",
        R"({"path": "/tuse/res/zh/game.json", "fault": {"httpStatus": 500}})", "application/json");
    ASSERT_TRUE(set);
    EXPECT_EQ(http.Get("/tuse/res/zh/game.json")->status, 500);
    EXPECT_EQ(http.Get("/tuse/res/zh/game.json")->status, 500) << "until cleared";
    // A path without a fault clears what was set for it.
    http.Post("/sandbox/admin/faults", R"({"path": "/tuse/res/zh/game.json"})", "application/json");
    EXPECT_EQ(http.Get("/tuse/res/zh/game.json")->status, 200);
    // Valid JSON with a path of the wrong type must bring an error answer, not a lost connection,
    // which the assertion below checks before the body is read.
    const auto bad =
        http.Post("/sandbox/admin/faults", R"({"path": 5, "fault": {}})", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_NE(nlohmann::json::parse(bad->body).at("code"), 6000);
}

TEST_F(FaultTest, AdminEndpointIsOffUnlessAsked) {
    Start();
    httplib::Client http("127.0.0.1", server->Port());
    const auto result = http.Post("/sandbox/admin/faults", "{}", "application/json");
    ASSERT_TRUE(result);
    // Without the option the path answers like one that does not exist.
    EXPECT_EQ(result->status, 404);
}

}  // namespace
}  // namespace sandbox_test
