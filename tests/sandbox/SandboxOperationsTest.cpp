#include "SandboxClient.h"

#include <thread>

using namespace molvan::sandbox;
using namespace molvan::sandbox::test;

namespace {

const Json& at(const Json& j, const std::vector<const char*>& path)
{
    const Json* p = &j;
    for (const char* key : path) {
        if (!p->is_object() || !p->contains(key)) {
            static const Json none;
            return none;
        }
        p = &(*p)[key];
    }
    return *p;
}

} // namespace

// Every operation of the checkout is answered with the shape its decoder reads.
TEST_F(SandboxTest, AnswersEveryOperation)
{
    struct Case {
        std::string document;
        std::map<std::string, std::string> variables;
        std::vector<const char*> path; // a member the answer must hold
        httplib::Headers headers = checkoutHeaders();
    };
    const std::vector<Case> cases {
        {kPollQuery, {{"token", "plain-card"}}, {"data", "checkoutSession", "state"}},
        {"mutation UPDATE_CURRENCY_CONVERSION(\n  $token: String!\n  $conversionType: CheckoutCurrencyConversionType!\n) {\n  updateCurrencyConversionType(token: $token, conversionType: $conversionType) {\n    state\n  }\n}",
            {{"token", "currency-conversion"}, {"conversionType", "VENDOR"}}, {"data", "updateCurrencyConversionType", "state"}},
        {"mutation UPGRADE_LOW_SCOPED_ACCESS_TOKEN(\n  $token: String!\n  $buyerAccessToken: String!\n  $merchantLSAT: String!\n) {\n  upgradeLowScopeAccessToken (\n    token: $token\n    buyerAccessToken: $buyerAccessToken\n    merchantLSAT: $merchantLSAT\n  )\n}",
            {{"token", "plain-card"}, {"buyerAccessToken", "buyer-access-token"}, {"merchantLSAT", "lsat"}},
            {"data", "upgradeLowScopeAccessToken"}},
        {"query GetFireBaseSessionToken($sessionUID: String!) {\n      firebase\n      {\n          auth(sessionUID: $sessionUID) {\n              sessionToken\n          }\n      }\n    }",
            {{"sessionUID", "uid-1"}}, {"data", "firebase", "auth", "sessionToken"}},
        {"query callmobilesdkeligibility(\n  $token: String,\n  $buyerAccessToken: String,\n  $nativeAppVersion: String,\n  $fundingSource: String,\n  $currency: String,\n  $buttonSessionID: String,\n  $os: String\n) {\n  mobileSDKEligibility(\n    token: $token,\n    buyerAccessToken: $buyerAccessToken,\n    nativeAppVersion: $nativeAppVersion,\n    fundingSource: $fundingSource,\n    currency: $currency,\n    buttonSessionID: $buttonSessionID,\n    os: $os\n  ) {\n    molvan {\n      eligibility,\n      ineligibilityReason\n    }\n  }\n}",
            {{"token", "plain-card"}, {"buyerAccessToken", ""}, {"nativeAppVersion", ""}, {"fundingSource", ""},
                {"currency", ""}, {"buttonSessionID", ""}, {"os", ""}},
            {"data", "mobileSDKEligibility", "molvan", "eligibility"}},
        {approveQuery(false), {{"token", "plain-card"}, {"selectedPlanId", "PLAN-VISA"}},
            {"data", "approvePayment", "buyer", "userId"}, checkoutHeaders("buyer-access-token", "plain-card")},
        // The client-configuration mutation goes out with an empty token header.
        {"mutation UpdateClientConfig(\n  $token: String!\n) {\n  updateClientConfig(\n    token: $token\n    userExperienceFlow: NATIVE\n  )\n}",
            {{"token", "plain-card"}}, {"data", "updateClientConfig"}, checkoutHeaders("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document.substr(0, 40));
        const Json answer = postJson(graphqlBody(c.document, c.variables), 200, c.headers);
        const Json& member = at(answer, c.path);
        EXPECT_FALSE(member.is_null()) << answer.dump();
        EXPECT_TRUE(at(answer, {"extensions", "correlationId"}).is_string());
    }

}

TEST_F(SandboxTest, ApprovalChangesWhatThePollAnswersAndCarriesTheConversion)
{
    const std::string token = "currency-conversion:approve-1";
    EXPECT_EQ(at(postJson(graphqlBody(kPollQuery, {{"token", token}})), {"data", "checkoutSession", "state"}), "PAYABLE");

    const auto headers = checkoutHeaders("buyer-access-token", token);
    const Json approved = postJson(
        graphqlBody(approveQuery(true), {{"token", token}, {"selectedPlanId", "PLAN-VISA-CONV"}, {"conversionType", "VENDOR"}}),
        200, headers);
    EXPECT_EQ(at(approved, {"data", "approvePayment", "state"}), "APPROVED");
    EXPECT_EQ(at(approved, {"data", "approvePayment", "cart", "cartId"}), "currency-conversion");
    EXPECT_EQ(at(approved, {"data", "updateCurrencyConversionType", "state"}), "APPROVED");

    EXPECT_EQ(at(postJson(graphqlBody(kPollQuery, {{"token", token}})), {"data", "checkoutSession", "state"}), "APPROVED");
    const CheckoutRecord record = server->state().checkout(token);
    EXPECT_EQ(record.conversionType, "VENDOR");
    EXPECT_EQ(record.approval["selectedPlanId"], "PLAN-VISA-CONV");

    // Without a conversion there is no second root field; a billing agreement gets its token.
    const std::string ba = "billing-agreement";
    const auto baHeaders = checkoutHeaders("buyer-access-token", ba);
    const Json agreement = postJson(graphqlBody(approveQuery(false), {{"token", ba}, {"selectedPlanId", "PLAN-VISA"}}), 200, baHeaders);
    EXPECT_FALSE(at(agreement, {"data"}).contains("updateCurrencyConversionType"));
    EXPECT_TRUE(at(agreement, {"data", "approvePayment", "cart", "billingToken"}).is_string());
}

TEST_F(SandboxTest, ApprovalOfAPlanOrAddressOutsideTheCheckoutIsAGraphqlError)
{
    const auto headers = checkoutHeaders("buyer-access-token", "plain-card");
    Json answer = postJson(graphqlBody(approveQuery(false), {{"token", "plain-card"}, {"selectedPlanId", "PLAN-NOPE"}}), 200, headers);
    ASSERT_TRUE(answer.contains("errors"));
    EXPECT_TRUE(at(answer, {"data", "approvePayment"}).is_null());
    EXPECT_EQ(server->state().checkout("plain-card").state, "PAYABLE");
}

// The buyer access token may name another buyer: the payload and the approval then carry that buyer, and
// the fixture's own checkout stays as it is. Picture addresses point back at this sandbox.
TEST_F(SandboxTest, ABuyerAccessTokenThatNamesABuyerBringsThatBuyer)
{
    const std::string base = "http://127.0.0.1:" + std::to_string(server->port());
    struct Case {
        std::string accessToken;
        std::string fullName;
        std::string picture;  // empty: none
        std::string userId;
    };
    const std::vector<Case> cases {
        {"buyer-access-token", "Ann Lee", base + "/images/profile-ann.png", "SBXBUYER1"},
        {"bo-kim", "Bo Kim", "", "SBXBUYER-BOKIM"},
        {"cy-ray:second-login", "Cy Ray", base + "/images/profile-cy.png", "SBXBUYER-CYRAY"},
        {"no-such-buyer:1", "Ann Lee", base + "/images/profile-ann.png", "SBXBUYER1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accessToken);
        const Json answer = postJson(graphqlBody(kPayloadQuery, {{"token", "two-addresses"}}), 200, checkoutHeaders(c.accessToken));
        EXPECT_EQ(at(answer, {"data", "user", "name", "fullName"}), c.fullName);
        const Json& href = at(answer, {"data", "user", "profileImage", "url", "href"});
        EXPECT_EQ(href.is_string() ? href.get<std::string>() : std::string(), c.picture);
        EXPECT_EQ(at(answer, {"data", "checkoutSession", "shippingAddresses"}).size(), 2u);

        const Json approved = postJson(graphqlBody(approveQuery(false), {{"token", "two-addresses"}, {"selectedPlanId", "PLAN-VISA"}}),
            200, checkoutHeaders(c.accessToken, "two-addresses"));
        EXPECT_EQ(at(approved, {"data", "approvePayment", "buyer", "userId"}), c.userId) << approved.dump();
    }
}

// What the sandbox refuses, and that it says why.
TEST_F(SandboxTest, RejectsRequestsThatBreakTheWireRules)
{
    const std::string good = graphqlBody(kPollQuery, {{"token", "plain-card"}});
    struct Case {
        std::string why;
        std::string body;
        std::string dropHeader;
        std::pair<std::string, std::string> replaceHeader;
        std::string problem;
    };
    const std::vector<Case> cases {
        {"not JSON", "{query", "", {}, "the body is not a JSON object"},
        {"number variable", R"({"query":"query GET_USER_AND_CHECKOUT_SESSION($token: String!) { checkoutSession(token: $token) { state } }","variables":{"token":5}})", "", {}, "variable token must be a text"},
        {"operation name sent", R"({"query":"query GET_USER_AND_CHECKOUT_SESSION($token: String!) { checkoutSession(token: $token) { state } }","variables":{"token":"t"},"operationName":"X"})", "", {}, "unexpected body member \"operationName\""},
        {"unknown operation", graphqlBody("query SOMETHING_ELSE { a }", {}), "", {}, "unknown operation \"SOMETHING_ELSE\""},
        {"undeclared variable", graphqlBody(kPollQuery, {{"token", "t"}, {"extra", "x"}}), "", {}, "variable extra is not declared by the document"},
        {"missing non-null variable", graphqlBody(kPollQuery, {}), "", {}, "variable $token is declared non-null but not given"},
        {"other Accept", good, "", {"Accept", "text/html"}, "header Accept must be \"application/json\""},
        {"no Origin", good, "Origin", {}, "missing header Origin"},
        {"no app name", good, "x-app-name", {}, "missing header x-app-name"},
        {"no app version", good, "x-app-version", {}, "missing header x-app-version"},
        {"no client context", good, "molvan-client-context", {}, "missing header molvan-client-context"},
        {"no token header", good, "x-molvan-internal-euat", {}, "missing header x-molvan-internal-euat"},
        {"empty token header", good, "", {"x-molvan-internal-euat", ""}, "header x-molvan-internal-euat must not be empty"},
        {"other app", good, "", {"x-app-name", "someone-else"}, "header x-app-name must be \"molvancheckout-ios\""},
        {"approve under the client ID", graphqlBody(approveQuery(false), {{"token", "plain-card"}, {"selectedPlanId", "PLAN-VISA"}}), "", {},
            "APPROVE_PAYMENT carries the pay token in molvan-client-context"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        httplib::Headers headers;
        for (const auto& [name, value] : checkoutHeaders()) {
            if (name == c.dropHeader)
                continue;
            headers.emplace(name, name == c.replaceHeader.first ? c.replaceHeader.second : value);
        }
        const Json answer = postJson(c.body, 400, headers);
        bool found = false;
        for (const Json& e : answer["errors"])
            found = found || e["message"] == c.problem;
        EXPECT_TRUE(found) << answer.dump();
        const Json last = server->state().requests().back();
        EXPECT_TRUE(last["problems"].is_array());
    }
}

// The log shows each request as it came: header names in the client's letter case, the body, and the
// operation; the HTTP form of the log is the same list.
TEST_F(SandboxTest, RecordsEveryRequestAsReceived)
{
    httplib::Headers headers = checkoutHeaders("");
    headers.emplace("X-Extra-Case", "Kept");
    const std::string body = graphqlBody(kPayloadQuery, {{"token", "pay-now"}});
    auto res = post(body, headers);
    ASSERT_TRUE(res);
    (void)postJson(graphqlBody(kPollQuery, {{"token", "pay-now"}}));

    const Json log = server->state().requests();
    ASSERT_EQ(log.size(), 2u);
    const Json& first = log[0];
    EXPECT_EQ(first["seq"], 1);
    EXPECT_EQ(first["method"], "POST");
    EXPECT_EQ(first["path"], "/graphql");
    EXPECT_EQ(first["body"], body);
    EXPECT_EQ(first["json"]["variables"]["token"], "pay-now");
    EXPECT_EQ(first["operation"], "GET_USER_AND_CHECKOUT_SESSION");
    EXPECT_EQ(first["status"], 400); // the empty token header
    EXPECT_EQ(first["problems"], Json::array({"header x-molvan-internal-euat must not be empty"}));
    EXPECT_TRUE(first["debugId"].is_string());
    std::map<std::string, std::string> seen;
    for (const Json& pair : first["headers"])
        seen[pair[0].get<std::string>()] = pair[1].get<std::string>();
    EXPECT_EQ(seen.at("X-Extra-Case"), "Kept");
    EXPECT_EQ(seen.at("x-molvan-internal-euat"), ""); // an empty value is recorded, not lost
    EXPECT_EQ(seen.at("molvan-client-context"), "client-id-1");
    EXPECT_EQ(log[1]["operation"], "GET_USER_AND_CHECKOUT_SESSION/state");
    EXPECT_EQ(res->get_header_value("Molvan-Debug-Id"), first["debugId"]);

    auto http = client->Get("/__sandbox/requests?operation=GET_USER_AND_CHECKOUT_SESSION/state");
    ASSERT_TRUE(http);
    const Json filtered = Json::parse(http->body);
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0], log[1]);

    ASSERT_TRUE(client->Delete("/__sandbox/requests"));
    EXPECT_TRUE(server->state().requests().empty());
}

// Heads read for the log belong to their own requests, also when clients come at once.
TEST_F(SandboxTest, ConcurrentRequestsKeepTheirOwnHeaders)
{
    constexpr int kClients = 12;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([this, i] {
            httplib::Client c("127.0.0.1", server->port());
            const std::string token = "plain-card:" + std::to_string(i);
            (void)c.Post("/graphql", checkoutHeaders("access-" + std::to_string(i)), graphqlBody(kPollQuery, {{"token", token}}), "");
        });
    for (auto& t : clients)
        t.join();
    const Json log = server->state().requests();
    ASSERT_EQ(log.size(), static_cast<std::size_t>(kClients));
    for (const Json& entry : log) {
        const std::string token = entry["json"]["variables"]["token"];
        std::string access;
        for (const Json& pair : entry["headers"])
            if (pair[0] == "x-molvan-internal-euat")
                access = pair[1];
        EXPECT_EQ("access-" + token.substr(token.find(':') + 1), access);
        EXPECT_EQ(entry["status"], 200);
    }
}
