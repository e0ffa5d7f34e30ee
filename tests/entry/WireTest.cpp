// The engine's requests as the sandbox server receives them.

#include "EntryFakes.h"
#include "config/Environment.h"
#include "core/SandboxServer.h"
#include "core/SandboxState.h"
#include "entry/ConfigRecord.h"
#include "entry/ConfigVerifier.h"
#include "entry/ExtendedConfig.h"
#include "entry/SDK.h"
#include "events/Events.h"
#include "lifecycle/CheckoutAnswers.h"
#include "lifecycle/State.h"
#include "models/payload/CheckoutCompleteResult.h"
#include "molvan/ErrorInfo.h"
#include "network/CheckoutRequests.h"
#include "platform/log/Log.h"
#include "support/AnalyticsRecorder.h"
#include "support/BusSpy.h"
#include "support/EngineReset.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "weblink/web/WebExperienceRouter.h"

#include <gtest/gtest.h>

#include <set>

namespace molvan {
namespace {

using sandbox::Json;

std::string header(const Json& entry, const std::string& name)
{
    for (const auto& pair : entry["headers"]) {
        if (pair[0].get<std::string>() == name)
            return pair[1].get<std::string>();
    }
    return "<absent>";
}

// One sandbox for the suite: stopping one waits out the client's kept-alive connection.
class WireTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto started = sandbox::SandboxServer::start({});
        ASSERT_TRUE(started) << started.error();
        server = std::move(*started);
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(server);
        server->state().reset();
        ASSERT_TRUE(environment::setCustomURLs(server->url(), server->url()));
        session = test::FakeSession::install();
        configure();
    }
    void configure()
    {
        SDK::set(ConfigRecord::make("client-id-1", "EC-WIRE", "https://shop.example/app", "shop", nullptr, nullptr,
            [this](const std::shared_ptr<const ErrorInfo>& e) { errors.push_back(e); }, Environment::custom));
    }
    void TearDown() override
    {
        test::resetEngine();
    }

    static Json requests() { return server->state().requests(); }

    static inline std::unique_ptr<sandbox::SandboxServer> server;
    std::shared_ptr<test::FakeSession> session;
    test::AnalyticsRecorder tracking;
    std::vector<std::shared_ptr<const ErrorInfo>> errors;
};

TEST_F(WireTest, TheApproveRequestCarriesTheSelectionsAndTheConversionInOneMutation)
{
    struct Case {
        const char* label;
        std::optional<std::string> conversion;
    };
    for (const Case& c : {Case{"no conversion", std::nullopt}, Case{"vendor", "VENDOR"}, Case{"provider", "MOLVAN"}}) {
        SCOPED_TRACE(c.label);
        configure(); // a checkout of its own: a session sends one approve request at most
        server->state().clearRequests();
        session->m_conversion = c.conversion;
        std::optional<CheckoutRequests::CompleteResult> answer;
        CheckoutAnswers::finishCheckout("buyer-access-token", "EC-WIRE", "PLAN-VISA", std::string("ADDR-HOME"), std::nullopt,
                                         [&](CheckoutRequests::CompleteResult r) { answer = std::move(r); });
        ASSERT_TRUE(test::pumpUntil([&] { return answer.has_value(); }));
        EXPECT_TRUE(*answer) << (answer->has_value() ? "" : answer->error()->description());

        const Json recorded = requests();
        ASSERT_EQ(recorded.size(), 1u); // one request, conversion or not
        const Json& entry = recorded[0];
        EXPECT_FALSE(entry.contains("problems")) << entry.dump();
        EXPECT_EQ(entry["method"], "POST");
        EXPECT_EQ(entry["path"], "/graphql");
        EXPECT_EQ(header(entry, "Accept"), "application/json");
        EXPECT_EQ(header(entry, "Content-Type"), "application/json");
        EXPECT_EQ(header(entry, "x-molvan-internal-euat"), "buyer-access-token");
        EXPECT_EQ(header(entry, "molvan-client-context"), "EC-WIRE"); // the pay token, not the client ID
        EXPECT_EQ(header(entry, "x-app-name"), "molvancheckout-ios");
        EXPECT_EQ(header(entry, "Origin"), server->url());            // this environment's web origin
        EXPECT_NE(header(entry, "x-app-version"), "<absent>");

        const Json body = Json::parse(entry["body"].get<std::string>());
        const std::string query = body["query"];
        EXPECT_TRUE(query.starts_with("mutation APPROVE_PAYMENT("));
        const Json& variables = body["variables"];
        EXPECT_EQ(variables["token"], "EC-WIRE");
        EXPECT_EQ(variables["selectedPlanId"], "PLAN-VISA");
        EXPECT_EQ(variables["selectedAddressId"], "ADDR-HOME");
        EXPECT_FALSE(variables.contains("preferredFundingOptionId"));
        if (c.conversion) {
            EXPECT_EQ(variables["conversionType"], *c.conversion);
            EXPECT_NE(query.find("updateCurrencyConversionType("), std::string::npos);
        } else {
            EXPECT_FALSE(variables.contains("conversionType"));
            EXPECT_EQ(query.find("updateCurrencyConversionType"), std::string::npos);
        }
    }
}

TEST_F(WireTest, ThePayloadQueryReachesTheSandboxAndItsAnswerTheBus)
{
    test::BusSpy spy({EventType::gqlPayload, EventType::openWeb, EventType::onError});
    std::optional<CheckoutRequests::PayloadResult> answer;
    CheckoutAnswers::fetchPayload("buyer-access-token", "EC-WIRE", [&](CheckoutRequests::PayloadResult r) { answer = std::move(r); });
    ASSERT_TRUE(test::pumpUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(*answer);
    EXPECT_EQ(spy.kinds(), std::vector<EventType>{EventType::gqlPayload});
    const Json entry = requests().back();
    EXPECT_EQ(header(entry, "molvan-client-context"), "client-id-1");
    EXPECT_EQ(Json::parse(entry["body"].get<std::string>())["variables"]["token"], "EC-WIRE");
    EXPECT_TRUE(session->correlationIDs()->fetchPayloadDebugID().has_value());
}

// The operations and the approve request are sent by two paths; the server sees the same headers from
// both (the client context and the origin aside, whose values differ by design).
TEST_F(WireTest, BothRequestPathsSendTheSameHeaders)
{
    auto names = [](const Json& entry) {
        std::set<std::string> out;
        for (const auto& pair : entry["headers"])
            out.insert(QString::fromStdString(pair[0].get<std::string>()).toLower().toStdString());
        return out;
    };
    std::optional<CheckoutRequests::PayloadResult> payload;
    CheckoutAnswers::fetchPayload("buyer-access-token", "EC-WIRE", [&](CheckoutRequests::PayloadResult r) { payload = std::move(r); });
    ASSERT_TRUE(test::pumpUntil([&] { return payload.has_value(); }));
    std::optional<CheckoutRequests::CompleteResult> finish;
    CheckoutAnswers::finishCheckout("buyer-access-token", "EC-WIRE", "PLAN-VISA", std::nullopt, std::nullopt,
                                     [&](CheckoutRequests::CompleteResult r) { finish = std::move(r); });
    ASSERT_TRUE(test::pumpUntil([&] { return finish.has_value(); }));

    const Json recorded = requests();
    ASSERT_EQ(recorded.size(), 2u);
    const auto query = names(recorded[0]);
    const auto approve = names(recorded[1]);
    EXPECT_EQ(query, approve);
    for (const char* name : {"accept", "content-type", "x-molvan-internal-euat", "molvan-client-context", "x-app-name",
             "x-app-version", "origin"})
        EXPECT_TRUE(query.contains(name)) << name;
    for (const char* name : {"Accept", "Content-Type", "x-molvan-internal-euat", "x-app-name", "x-app-version"})
        EXPECT_EQ(header(recorded[0], name), header(recorded[1], name)) << name;
    EXPECT_EQ(header(recorded[0], "molvan-client-context"), "client-id-1");
    EXPECT_EQ(header(recorded[1], "molvan-client-context"), "EC-WIRE");
}

TEST_F(WireTest, ACustomCheckoutWithoutItsServerFailsAtOnceAndSendsNothing)
{
    ASSERT_TRUE(environment::setCustomURLs("", ""));
    test::BusSpy spy({EventType::sdkApprovePayment, EventType::openWeb});
    std::optional<CheckoutRequests::CompleteResult> finish;
    CheckoutAnswers::finishCheckout("buyer-access-token", "EC-WIRE", "PLAN-1", std::nullopt, std::nullopt,
                                     [&](CheckoutRequests::CompleteResult r) { finish = std::move(r); });
    std::optional<CheckoutRequests::PayloadResult> payload;
    CheckoutAnswers::fetchPayload("buyer-access-token", "EC-WIRE", [&](CheckoutRequests::PayloadResult r) { payload = std::move(r); });
    ASSERT_TRUE(test::pumpUntil([&] { return finish.has_value() && payload.has_value(); }));
    EXPECT_FALSE(*finish);
    EXPECT_FALSE(*payload);
    EXPECT_TRUE(requests().empty());
    // The approval event carries the failure (the sheet offers its error dialog) and the payload goes to
    // the web fallback; the host hears each failure once.
    EXPECT_EQ(spy.kinds(), (std::vector{EventType::sdkApprovePayment, EventType::openWeb}));
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(WireTest, ThePollIsSentOnlyForAVerifiedConfiguration)
{
    bool answered = false;
    CheckoutAnswers::requestCheckoutComplete("buyer-access-token", "EC-WIRE", [&](CheckoutRequests::PollResult) { answered = true; });
    test::pumpEvents();
    EXPECT_FALSE(answered);
    EXPECT_TRUE(requests().empty());

    auto extended = std::make_shared<ExtendedConfig>(ExtendedConfigVerifier().IDs[2], std::string("EC-WIRE"), std::nullopt,
        "shop", nullptr, nullptr, nullptr, Environment::custom);
    SDK::set(extended);
    std::optional<CheckoutRequests::PollResult> poll;
    CheckoutAnswers::requestCheckoutComplete("buyer-access-token", "EC-WIRE", [&](CheckoutRequests::PollResult r) { poll = std::move(r); });
    ASSERT_TRUE(test::pumpUntil([&] { return poll.has_value(); }));
    ASSERT_TRUE(*poll) << poll->error()->description();
    EXPECT_TRUE((**poll)->state().has_value());
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(tracking.named("payment_outcome").size(), 1u);

    // The web fallback's router polls through the engine and ends once the sandbox says "APPROVED".
    std::optional<CheckoutRequests::CompleteResult> approved;
    CheckoutAnswers::finishCheckout("buyer-access-token", "EC-WIRE", "PLAN-VISA", std::nullopt, std::nullopt,
                                     [&](CheckoutRequests::CompleteResult r) { approved = std::move(r); });
    ASSERT_TRUE(test::pumpUntil([&] { return approved.has_value(); }));
    State::shared()->setPayToken("EC-WIRE");
    State::shared()->setAuthToken("buyer-access-token");
    int ended = 0;
    auto router = WebExperienceRouter::create([&](const WebRoute&) { ++ended; });
    router->requestCheckoutState();
    EXPECT_TRUE(test::pumpUntil([&] { return ended == 1; }));
    State::shared()->reset();
}

TEST_F(WireTest, NoAccessTokenReachesTheLogWithEveryGateOpen)
{
    test::LogCapture logs;
    Log::setDebuggingEnabled(true);
    Log::setLevel(LogLevel::trace);
    Log::setAudience(LogAudience::firstParty);
    const std::string secret = "buyer-secret-token-4711";
    SDK::setSessionToken("realtime-secret-token-0815");

    std::optional<CheckoutRequests::PayloadResult> payload;
    CheckoutAnswers::fetchPayload(secret, "EC-WIRE", [&](CheckoutRequests::PayloadResult r) { payload = std::move(r); });
    std::optional<CheckoutRequests::CompleteResult> finish;
    CheckoutAnswers::finishCheckout(secret, "EC-WIRE", "PLAN-VISA", std::nullopt, std::nullopt,
                                     [&](CheckoutRequests::CompleteResult r) { finish = std::move(r); });
    ASSERT_TRUE(test::pumpUntil([&] { return payload.has_value() && finish.has_value(); }));
    Events::fire(EventTypeData::onError{makeError("boom")});
    SDK::reset();
    Log::restoreDefaults();

    EXPECT_FALSE(logs.all().empty());
    EXPECT_EQ(logs.all().find(secret), std::string::npos);
    EXPECT_EQ(logs.all().find("realtime-secret-token-0815"), std::string::npos);
}

} // namespace
} // namespace molvan
