#include "SandboxClient.h"

using namespace molvan::sandbox;
using namespace molvan::sandbox::test;

namespace {

void addFault(httplib::Client& client, const std::string& json)
{
    auto res = client.Post("/__sandbox/faults", json, "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
}

} // namespace

TEST_F(SandboxTest, InjectsEachKindOfFaultOnce)
{
    const std::string body = graphqlBody(kPollQuery, {{"token", "plain-card"}});
    struct Case {
        std::string fault;
        int status;
        std::function<void(const httplib::Response&)> check;
    };
    const std::vector<Case> cases {
        {R"({"status": 503})", 503, [](const httplib::Response& r) {
             EXPECT_TRUE(Json::parse(r.body)["errors"].is_array());
             EXPECT_TRUE(r.has_header("Molvan-Debug-Id"));
         }},
        {R"({"status": 404, "body": "not here"})", 404, [](const httplib::Response& r) { EXPECT_EQ(r.body, "not here"); }},
        {R"({"malformed": true})", 200, [](const httplib::Response& r) {
             EXPECT_TRUE(Json::parse(r.body, nullptr, false).is_discarded());
         }},
        {R"({"emptyBody": true})", 200, [](const httplib::Response& r) { EXPECT_TRUE(r.body.empty()); }},
        {R"({"debugId": false})", 200, [](const httplib::Response& r) {
             EXPECT_FALSE(r.has_header("Molvan-Debug-Id"));
             EXPECT_TRUE(Json::parse(r.body)["data"].is_object());
         }},
        {R"({"delayMs": 30})", 200, [](const httplib::Response& r) { EXPECT_TRUE(Json::parse(r.body)["data"].is_object()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        addFault(*client, c.fault);
        auto faulted = post(body);
        ASSERT_TRUE(faulted);
        EXPECT_EQ(faulted->status, c.status);
        c.check(*faulted);
        std::string error;
        EXPECT_EQ(server->state().requests().back()["fault"], Fault::fromJson(Json::parse(c.fault), error)->toJson());
        // Used up: the next request is answered normally.
        auto normal = post(body);
        ASSERT_TRUE(normal);
        EXPECT_EQ(normal->status, 200);
        EXPECT_TRUE(normal->has_header("Molvan-Debug-Id"));
    }
}

TEST_F(SandboxTest, ADroppedConnectionGetsNoAnswerAtAll)
{
    addFault(*client, R"({"drop": true})");
    auto dropped = post(graphqlBody(kPollQuery, {{"token", "plain-card"}}));
    EXPECT_FALSE(dropped);
    const Json last = server->state().requests().back();
    EXPECT_EQ(last["dropped"], true);
    auto next = post(graphqlBody(kPollQuery, {{"token", "plain-card"}}));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
}

TEST_F(SandboxTest, FaultsMatchTheirOperationAndLastTheirCount)
{
    addFault(*client, R"({"operation": "APPROVE_PAYMENT", "status": 500, "times": 2})");
    // Another operation passes untouched.
    auto poll = post(graphqlBody(kPollQuery, {{"token", "plain-card"}}));
    ASSERT_TRUE(poll);
    EXPECT_EQ(poll->status, 200);

    const auto headers = checkoutHeaders("buyer-access-token", "plain-card");
    const std::string approve = graphqlBody(approveQuery(false), {{"token", "plain-card"}, {"selectedPlanId", "PLAN-VISA"}});
    for (int expected : {500, 500, 200}) {
        auto res = post(approve, headers);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, expected);
    }
    // A faulted approval changed nothing; only the last one approved.
    EXPECT_EQ(server->state().checkout("plain-card").state, "APPROVED");
}

TEST_F(SandboxTest, RefusesFaultsItDoesNotUnderstandAndResetsEverything)
{
    for (const char* bad : {R"({"staus": 500})", R"({"status": "500"})", R"({"status": 42})", R"([{"drop": 1}])", "nope"}) {
        SCOPED_TRACE(bad);
        auto res = client->Post("/__sandbox/faults", bad, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
    }
    EXPECT_TRUE(server->state().faults().empty());

    addFault(*client, R"([{"status": 500, "times": -1}, {"drop": true}])");
    EXPECT_EQ(server->state().faults().size(), 2u);
    (void)post(graphqlBody(kPollQuery, {{"token", "plain-card"}}));
    ASSERT_TRUE(client->Post("/__sandbox/checkouts/plain-card", R"({"state":"APPROVED"})", "application/json"));
    EXPECT_EQ(server->state().checkout("plain-card").state, "APPROVED");

    ASSERT_TRUE(client->Post("/__sandbox/reset", "", "application/json"));
    EXPECT_TRUE(server->state().faults().empty());
    EXPECT_TRUE(server->state().requests().empty());
    EXPECT_EQ(server->state().checkout("plain-card").state, "PAYABLE");
}
