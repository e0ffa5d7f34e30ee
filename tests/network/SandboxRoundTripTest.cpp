#include "support/Pump.h"

#include "config/WebHosts.h"
#include "network/CheckoutCompleteQuery.h"
#include "network/CheckoutFinishQuery.h"
#include "network/ClientConfigQuery.h"
#include "network/CurrencyConversionQuery.h"
#include "network/EligibilityQuery.h"
#include "network/Fetch.h"
#include "network/LsatUpgradeQuery.h"
#include "network/QueryExecutor.h"
#include "network/RTDBSessionTokenQuery.h"
#include "network/UserCheckoutQuery.h"

#include "core/SandboxServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace molvan;
using namespace molvan::test;

namespace {

class SandboxRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto started = sandbox::SandboxServer::start({});
        ASSERT_TRUE(started) << started.error();
        server = std::move(*started);
        WebHosts::setCustomWebBaseURL(QUrl(QString::fromStdString(server->url())));
    }
    void TearDown() override { WebHosts::setCustomWebBaseURL(QUrl()); }

    template<typename Q>
    std::expected<typename Q::Success, RequestError> send(std::shared_ptr<Q> query)
    {
        std::optional<std::expected<typename Q::Success, RequestError>> result;
        QueryExecutor::execute(query, GraphQLServer::forEnvironment(Environment::custom), [&](auto r) { result = std::move(r); });
        EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
        return result.value_or(std::unexpected(RequestError::noData()));
    }

    // The finishing request's own header names: the pay token as client context, this environment's origin.
    HTTPHeaders approveHeaders(const std::string& payToken) const
    {
        return {{HTTPHeader::Accept, "application/json"}, {HTTPHeader::ContentType, "application/json"},
            {HTTPHeader::AuthToken, "access-1"}, {HTTPHeader::AppName, "molvancheckout-ios"},
            {HTTPHeader::AppVersion, "1.0.9"}, {HTTPHeader::PayToken, payToken}, {HTTPHeader::Origin, server->url()}};
    }

    std::unique_ptr<sandbox::SandboxServer> server;
};

} // namespace

// Every fixture decodes into the payload record, and the four checks find in it what its name says.
TEST_F(SandboxRoundTrip, EveryFixtureDecodesAndPassesOrFailsTheChecksByDesign)
{
    const std::map<std::string, std::vector<std::string>> issues {
        {"plain-card", {}},
        {"pay-now", {}},
        {"split-balance", {}},
        {"split-two-balances", {}},
        {"currency-conversion", {}},
        {"currency-cards", {}},
        {"currency-order", {}},
        {"currency-authorize", {}},
        {"currency-bad-input", {}},
        {"two-addresses", {}},
        {"nine-addresses", {}},
        {"billing-agreement", {"Billing agreement"}},
        {"no-funding-instrument", {"Financial Instruments"}},
        {"three-d-secure", {"Contingencies: 3DS"}},
        {"carousel-cards", {}},
        {"one-address", {}},
        {"no-address-hidden-shipping", {}},
        {"long-name-address", {}},
        {"cart-one-item", {}},
        {"cart-twelve-items", {}},
        {"whole-checkout", {}},
    };
    ASSERT_EQ(server->state().fixtures().names().size(), issues.size());
    for (const auto& [fixture, expected] : issues) {
        SCOPED_TRACE(fixture);
        auto query = std::make_shared<UserCheckoutQuery>("client-1", "access-1", fixture);
        auto result = send(query);
        ASSERT_TRUE(result) << result.error().description() << " "
                            << (result.error().underlying() ? result.error().underlying()->description() : "");
        EXPECT_EQ(result->issues(), expected);
        EXPECT_EQ(query->debugId(), server->state().requests().back()["debugId"]);
    }
}

TEST_F(SandboxRoundTrip, EveryStartupAnswerDecodesIntoItsRecord)
{
    auto poll = send(std::make_shared<CheckoutCompleteQuery>("client-1", "access-1", "plain-card"));
    ASSERT_TRUE(poll);
    EXPECT_EQ(poll->state(), CheckoutState::payable);
    auto conversion = send(std::make_shared<CurrencyConversionQuery>("client-1", "access-1", "currency-conversion", "VENDOR"));
    ASSERT_TRUE(conversion);
    EXPECT_EQ(conversion->state(), CheckoutState::payable);
    EXPECT_TRUE(send(std::make_shared<ClientConfigQuery>("client-1", "plain-card")));
    auto lsat = send(std::make_shared<LsatUpgradeQuery>("client-1", "access-1", "plain-card", "lsat-1"));
    ASSERT_TRUE(lsat);
    auto eligibility = send(std::make_shared<EligibilityQuery>("client-1", "access-1", "plain-card", "access-1", "", "", "", "", ""));
    ASSERT_TRUE(eligibility);
    auto session = send(std::make_shared<RTDBSessionTokenQuery>("uid-1", "client-1", "access-1"));
    ASSERT_TRUE(session);
}

// APPROVE_PAYMENT, with and without a conversion, as the finishing request sends it: one request, the
// conversion in it, and the poll then reports the approval.
TEST_F(SandboxRoundTrip, ApprovePaymentThroughThePlainPath)
{
    for (const bool withConversion : {false, true}) {
        SCOPED_TRACE(withConversion ? "with conversion" : "without conversion");
        const std::string token = withConversion ? "currency-conversion:1" : "plain-card:1";
        const std::string plan = withConversion ? "PLAN-VISA-CONV" : "PLAN-VISA";
        std::optional<CurrencyConversionQuery> conversion;
        if (withConversion)
            conversion.emplace("client-1", "access-1", token, "MOLVAN");
        CheckoutFinishQuery finish("client-1", "access-1", token, plan, "ADDR-HOME", "FO-VISA", std::nullopt, conversion);

        server->state().clearRequests();
        std::optional<std::optional<std::string>> bytes;
        ErrorPtr error;
        fetchGraphql(server->url() + "/graphql", std::nullopt, finish.query(), finish.variables(), approveHeaders(token),
            dispatch::Queue::global(dispatch::Qos::userInitiated), &dispatch::Queue::main(),
            [&](std::optional<json::Value>, std::optional<std::string> b, std::optional<http::HttpResponse>, ErrorPtr e) {
                bytes = std::move(b);
                error = std::move(e);
            });
        ASSERT_TRUE(pumpUntil([&] { return bytes.has_value(); }));
        ASSERT_FALSE(error) << error->description();
        ASSERT_TRUE(*bytes);
        auto approved = json::Document::decode<CheckoutCompleteResult>(**bytes);
        ASSERT_TRUE(approved) << approved.error()->description();

        const auto log = server->state().requests();
        ASSERT_EQ(log.size(), 1u); // one request, the conversion included
        EXPECT_EQ(log[0]["operation"], "APPROVE_PAYMENT");
        EXPECT_EQ(log[0]["status"], 200) << log[0]["problems"].dump();
        EXPECT_EQ(log[0]["json"]["query"], finish.query());
        EXPECT_EQ(log[0]["json"]["variables"].contains("conversionType"), withConversion);
        const nlohmann::json answer = nlohmann::json::parse(**bytes);
        EXPECT_EQ(answer["data"].contains("updateCurrencyConversionType"), withConversion);

        auto poll = send(std::make_shared<CheckoutCompleteQuery>("client-1", "access-1", token));
        ASSERT_TRUE(poll);
        EXPECT_EQ(poll->state(), CheckoutState::approved);
    }
}

TEST_F(SandboxRoundTrip, InjectedFaultsBecomeRequestErrors)
{
    struct Case {
        std::string fault;
        RequestError::Kind kind;
        bool debugId;
    };
    const std::vector<Case> cases {
        {R"({"status": 503})", RequestError::Kind::statusCode, true},
        {R"({"malformed": true})", RequestError::Kind::decodingFailure, true},
        {R"({"emptyBody": true})", RequestError::Kind::decodingFailure, true},
        {R"({"drop": true})", RequestError::Kind::other, false},
        {R"({"status": 200, "debugId": false})", RequestError::Kind::decodingFailure, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        std::string problem;
        server->state().addFault(*sandbox::Fault::fromJson(sandbox::Json::parse(c.fault), problem));
        auto query = std::make_shared<UserCheckoutQuery>("client-1", "access-1", "plain-card");
        auto result = send(query);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind(), c.kind);
        EXPECT_EQ(query->debugId().has_value(), c.debugId);
    }
}
