// The test server itself: what it records and how it treats requests nobody announced.
#include "platform/http/QtHttpTransport.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

using namespace molvan;
using namespace molvan::http;
using molvan::test::LoopbackServer;
using molvan::test::RecordedRequest;
using molvan::test::ScriptedResponse;

namespace {

HttpOutcome fetchWith(QtHttpTransport& transport, HttpRequest request)
{
    auto slot = std::make_shared<std::optional<HttpOutcome>>();
    transport.send(std::move(request), [slot](HttpOutcome o) { *slot = std::move(o); });
    EXPECT_TRUE(test::pumpUntil([&] { return slot->has_value(); }));
    return slot->value_or(HttpOutcome{});
}

} // namespace

TEST(LoopbackServer, AnswersEachExpectationItsNumberOfTimesThenRejects)
{
    LoopbackServer server;
    QtHttpTransport transport;
    server.tolerateUnexpected(); // looked at below
    server.expect("GET", "/twice", {.status = 200, .body = "ok"}, 2);

    EXPECT_EQ(fetchWith(transport, {.url = server.url("/twice?a=1")}).response->statusCode, 200);
    EXPECT_EQ(fetchWith(transport, {.url = server.url("/twice")}).response->statusCode, 200);
    EXPECT_TRUE(server.unmetExpectations().empty());
    const auto third = fetchWith(transport, {.url = server.url("/twice")});
    EXPECT_EQ(third.response->statusCode, 599);
    const auto wrongMethod = fetchWith(transport, {.method = "POST", .url = server.url("/twice"), .body = ""});
    EXPECT_EQ(wrongMethod.response->statusCode, 599);

    const auto unexpected = server.unexpectedRequests();
    ASSERT_EQ(unexpected.size(), 2u);
    EXPECT_EQ(unexpected[1].method, "POST");
    const auto all = server.requests();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].path, "/twice");
    EXPECT_EQ(all[0].query, "a=1");
    EXPECT_EQ(all[0].target, "/twice?a=1");
}

TEST(LoopbackServer, AnswersFromTheRequestWhenAskedTo)
{
    LoopbackServer server;
    QtHttpTransport transport;
    server.expectWith("POST", "/echo",
                      [](const RecordedRequest& r) {
                          return ScriptedResponse{.status = 201, .headers = {{"X-Seen", r.header("x-tag").value_or("-")}},
                                                  .body = "got " + r.body};
                      });
    EXPECT_EQ(server.unmetExpectations(), std::vector<std::string>{"POST /echo"});

    const auto outcome = fetchWith(transport, {.method = "POST", .url = server.url("/echo"), .headers = {{"X-Tag", "t1"}}, .body = "hi"});

    EXPECT_EQ(outcome.response->statusCode, 201);
    EXPECT_EQ(outcome.response->headers.exactValue("X-Seen"), "t1");
    EXPECT_EQ(outcome.body, "got hi");
}
