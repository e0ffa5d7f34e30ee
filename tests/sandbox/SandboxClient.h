#pragma once

#include "core/SandboxServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <memory>
#include <string>

namespace molvan::sandbox::test {

// Every header a checkout request carries, with the values the sandbox expects.
// (The approve request carries the pay token as its client context.)
inline httplib::Headers checkoutHeaders(
    const std::string& accessToken = "buyer-access-token", const std::string& clientContext = "client-id-1")
{
    return {
        {"Accept", "application/json"},
        {"Content-Type", "application/json"},
        {"x-molvan-internal-euat", accessToken},
        {"molvan-client-context", clientContext},
        {"x-app-name", "molvancheckout-ios"},
        {"x-app-version", "1.0.9"},
        {"Origin", "https://www.molvan.example"},
    };
}

inline std::string graphqlBody(const std::string& document, const std::map<std::string, std::string>& variables)
{
    Json vars = Json::object();
    for (const auto& [k, v] : variables)
        vars[k] = v;
    return Json {{"query", document}, {"variables", vars}}.dump();
}

// A started sandbox and a client for it, fresh for each test.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto started = SandboxServer::start({});
        ASSERT_TRUE(started) << started.error();
        server = std::move(*started);
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_read_timeout(10, 0);
    }

    httplib::Result post(const std::string& body, const httplib::Headers& headers = checkoutHeaders())
    {
        // The headers carry their own Content-Type; giving one here would send it twice.
        return client->Post("/graphql", headers, body, "");
    }

    Json postJson(const std::string& body, int expectedStatus = 200, const httplib::Headers& headers = checkoutHeaders())
    {
        auto res = post(body, headers);
        EXPECT_TRUE(res) << "no answer";
        if (!res)
            return {};
        EXPECT_EQ(res->status, expectedStatus) << res->body;
        return Json::parse(res->body, nullptr, false);
    }

    std::unique_ptr<SandboxServer> server;
    std::unique_ptr<httplib::Client> client;
};

// The documents the checkout sends, short enough for the sandbox's checks.
inline const std::string kPayloadQuery = "query GET_USER_AND_CHECKOUT_SESSION($token: String!) {\n  user {\n    name {\n      fullName\n    }\n  }\n  checkoutSession(token: $token) {\n    fundingOptions {\n      id\n    }\n  }\n}";
inline const std::string kPollQuery = "query GET_USER_AND_CHECKOUT_SESSION($token: String!) {\n  checkoutSession(token: $token) {\n    state\n  }\n}";

inline std::string approveQuery(bool conversion)
{
    std::string q = "mutation APPROVE_PAYMENT(\n  ";
    if (conversion)
        q += "$conversionType: CheckoutCurrencyConversionType!";
    q += "\n    $token: String!\n  $selectedPlanId: String!\n) {\n  approvePayment(\n      token: $token\n  selectedPlanId: $selectedPlanId\n  ) {\n    state\n  }\n  ";
    if (conversion)
        q += "updateCurrencyConversionType(\n  token: $token,\n  conversionType: $conversionType\n) {\n  state\n}";
    return q + "\n}";
}

} // namespace molvan::sandbox::test
