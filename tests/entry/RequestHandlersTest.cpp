#include "EntryFakes.h"
#include "config/WebRoute.h"
#include "entry/ConfigRecord.h"
#include "entry/SDK.h"
#include "events/Events.h"
#include "lifecycle/CheckoutAnswers.h"
#include "lifecycle/PayloadDecision.h"
#include "models/payload/CheckoutCompleteResult.h"
#include "molvan/ErrorInfo.h"
#include "network/RequestError.h"
#include "support/AnalyticsRecorder.h"
#include "support/BusSpy.h"
#include "support/EngineReset.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

namespace molvan {
namespace {

TEST(PayloadDecisionTest, IssuesReasonAndMessageInTestOrder)
{
    struct Case {
        const char* label;
        PayloadReadings readings;
        std::vector<std::string> issues;
        const char* reason;
        const char* message;
    };
    const Case cases[] = {
        {"billing agreement", {.isBillingAgreement = true}, {"Billing agreement"},
         "native does not handle Billing agreement", "Issues: Billing agreement"},
        {"no instrument, no shipping", {.hasNoAvailableFI = true, .hasNoAvailableShipping = true},
         {"Financial Instruments", "Shipping Addresses"}, "native does not handle Financial Instruments",
         "Issues: Financial Instruments; Shipping Addresses"},
        {"contingencies only", {.unsupportedContingencies = {"3DS", "Confirm CVV"}}, {"Contingencies: 3DS, Confirm CVV"},
         "native does not handle Contingencies: 3DS, Confirm CVV", "Issues: Contingencies: 3DS, Confirm CVV"},
        {"billing agreement and contingencies", {.isBillingAgreement = true, .unsupportedContingencies = {"3DS", "Confirm CVV"}},
         {"Billing agreement", "Contingencies: 3DS, Confirm CVV"}, "native does not handle Billing agreement",
         "Issues: Billing agreement; Contingencies: 3DS, Confirm CVV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto decision = PayloadDecision::unsupported(c.readings);
        ASSERT_TRUE(decision);
        EXPECT_EQ(decision->issues, c.issues);
        EXPECT_EQ(decision->reason, c.reason);
        EXPECT_EQ(decision->message, c.message);
    }
    EXPECT_FALSE(PayloadDecision::unsupported(PayloadReadings{}));
}

class RequestHandlersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = test::FakeSession::install();
        SDK::set(ConfigRecord::make("client", "EC-1", "", "shop", nullptr, nullptr,
            [this](const std::shared_ptr<const ErrorInfo>& e) { errors.push_back(e); }, Environment::sandbox));
    }
    void TearDown() override
    {
        test::resetEngine();
    }

    std::shared_ptr<test::FakeSession> session;
    test::AnalyticsRecorder tracking;
    std::vector<std::shared_ptr<const ErrorInfo>> errors;
};

TEST_F(RequestHandlersTest, ServedPayloadFiresOnlyThePayloadThenAnswers)
{
    test::BusSpy spy;
    bool answered = false;
    CheckoutAnswers::payloadAnswered(test::payloadAnswer(false, false, false, "corr-1"), "debug-1", [&](CheckoutRequests::PayloadResult r) {
        EXPECT_TRUE(r);
        EXPECT_EQ(spy.kinds(), std::vector<EventType>{EventType::gqlPayload}); // events come first
        answered = true;
    });
    EXPECT_FALSE(answered); // always on a later turn
    test::pumpUntil([&] { return answered; });
    EXPECT_EQ(session->correlationIDs()->fetchPayloadDebugID(), "corr-1");
    const auto tracked = tracking.named("graphql_payload_received");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].outcome, "succeeded");
    EXPECT_EQ(tracked[0].state, "review");
    EXPECT_TRUE(tracking.named("fallback_to_web_experience").empty());
}

TEST_F(RequestHandlersTest, UnsupportedSessionsFallBackWithTheirRecordAndStillAnswerSuccess)
{
    struct Case {
        const char* label;
        std::shared_ptr<const UserCheckoutResult> answer;
        const char* reason;
    };
    const Case cases[] = {
        {"billing agreement", test::payloadAnswer(true, false, false), "native does not handle Billing agreement"},
        {"no funding instrument", test::payloadAnswer(false, true, false), "native does not handle Financial Instruments"},
        {"no shipping address", test::payloadAnswer(false, false, true), "native does not handle Shipping Addresses"},
        {"3-D Secure contingency", test::payloadAnswer(false, false, false, std::nullopt, "user-checkout-contingencies.json"),
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        tracking.clear();
        test::BusSpy spy;
        bool answered = false;
        CheckoutAnswers::payloadAnswered(c.answer, "debug-7", [&](CheckoutRequests::PayloadResult r) {
            EXPECT_TRUE(r); // a session sent to the web is not a failure
            answered = true;
        });
        test::pumpUntil([&] { return answered; });
        EXPECT_EQ(spy.kinds(), std::vector<EventType>{EventType::openWeb});
        const auto* web = spy.last<EventTypeData::openWeb>();
        ASSERT_TRUE(web && web->route);
        EXPECT_EQ(web->route->fallbackType(), FallbackType::unsupportedFlow);
        const auto records = tracking.named("fallback_to_web_experience");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].state, "Fetch Payload");
        EXPECT_EQ(records[0].fallbackCategory, "unsupported flow");
        EXPECT_EQ(records[0].debugId, "debug-7");
        ASSERT_TRUE(records[0].fallbackReason);
        if (c.reason) {
            EXPECT_EQ(records[0].fallbackReason, c.reason);
            EXPECT_EQ(records[0].info, "Issues: " + std::string(c.reason).substr(std::string("native does not handle ").size()));
        } else {
            EXPECT_TRUE(records[0].fallbackReason->starts_with("native does not handle Contingencies: 3DS"));
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(RequestHandlersTest, FailedPayloadRequestReportsOnceAndFallsBack)
{
    session->correlationIDs()->setFetchPayloadDebugID("stale");
    test::BusSpy spy;
    auto failure = makeError("network down");
    bool answered = false;
    CheckoutAnswers::payloadAnswered(std::unexpected(failure), std::nullopt, [&](CheckoutRequests::PayloadResult r) {
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error(), failure);
        answered = true;
    });
    test::pumpUntil([&] { return answered; });
    EXPECT_EQ(spy.kinds(), (std::vector{EventType::onError, EventType::gqlPayload, EventType::openWeb}));
    EXPECT_EQ(spy.last<EventTypeData::openWeb>()->route->fallbackType(), FallbackType::userCheckoutFailPayloadService);
    EXPECT_EQ(session->correlationIDs()->fetchPayloadDebugID(), std::nullopt);
    EXPECT_EQ(tracking.named("graphql_payload_received")[0].outcome, "failed");
    const auto records = tracking.named("fallback_to_web_experience");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fallbackReason, "network error");
    EXPECT_EQ(records[0].fallbackCategory, "error");
    EXPECT_EQ(records[0].info, "Error: network down");

    // The payload operation reporting the same failure again does not reach the host a second time.
    Events::fire(EventTypeData::onError{failure});
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RequestHandlersTest, FinishAnswerFiresTheApprovalEventBeforeAnswering)
{
    struct Case {
        const char* label;
        std::optional<QByteArray> body;
        bool ok;
        const char* reason; // of the host's one onError, when failing
    };
    const Case cases[] = {
        {"decodes", QByteArray(R"({"data":{"approvePayment":{"buyer":{"userId":"P"},"cart":{"cartId":"EC-1"}}},"extensions":{}})"), true, nullptr},
        {"no body", std::nullopt, false, "approval failed: data missing"},
        {"undecodable", QByteArray(R"({"data":{}})"), false, nullptr},
    };
    session->m_intent = "CAPTURE"; // without it a decoded approval is incomplete, and reported as such
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        errors.clear();
        test::BusSpy spy({EventType::onError, EventType::sdkApprovePayment});
        bool answered = false;
        ErrorPtr answeredError;
        CheckoutAnswers::finishAnswered(CheckoutRequests::readFinishAnswer(c.body), [&](CheckoutRequests::CompleteResult r) {
            EXPECT_EQ(r.has_value(), c.ok);
            if (!r)
                answeredError = r.error();
            answered = true;
        });
        test::pumpUntil([&] { return answered; });
        if (!c.ok) {
            // The caller gets the request error that wraps what the events carried.
            const auto* event = spy.last<EventTypeData::onError>();
            ASSERT_NE(event, nullptr);
            const auto* wrapped = dynamic_cast<const RequestError*>(answeredError.get());
            ASSERT_NE(wrapped, nullptr);
            EXPECT_EQ(wrapped->kind(), RequestError::Kind::decodingFailure);
            EXPECT_EQ(wrapped->underlying(), event->error);
            EXPECT_EQ(spy.last<EventTypeData::sdkApprovePayment>()->error, event->error);
        }
        if (c.ok) {
            EXPECT_EQ(spy.kinds(), std::vector<EventType>{EventType::sdkApprovePayment});
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_EQ(spy.kinds(), (std::vector{EventType::onError, EventType::sdkApprovePayment}));
            ASSERT_EQ(errors.size(), 1u); // one failure, one report
            if (c.reason) {
                EXPECT_EQ(errors[0]->reason(), c.reason);
            }
        }
    }
}

TEST_F(RequestHandlersTest, PollAnswersTrackTheOutcome)
{
    bool answered = false;
    auto done = [&](CheckoutRequests::PollResult) { answered = true; };
    auto approved = json::Document::decode<CheckoutStateResult>(R"({"data":{"checkoutSession":{"state":"APPROVED"}},"extensions":{}})");
    ASSERT_TRUE(approved);
    CheckoutAnswers::pollAnswered(std::make_shared<const CheckoutStateResult>(*approved), [&](CheckoutRequests::PollResult r) {
        ASSERT_TRUE(r);
        EXPECT_EQ((*r)->state(), CheckoutState::approved);
        answered = true;
    });
    test::pumpUntil([&] { return answered; });
    auto tracked = tracking.named("payment_outcome");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].outcome, "success");
    EXPECT_EQ(tracked[0].screen, "call_to_action_button_view");
    EXPECT_TRUE(errors.empty());

    answered = false;
    CheckoutAnswers::pollAnswered(std::unexpected(makeError("timed out")), done);
    test::pumpUntil([&] { return answered; });
    tracked = tracking.named("payment_outcome");
    ASSERT_EQ(tracked.size(), 2u);
    EXPECT_EQ(tracked[1].outcome, "failure");
    EXPECT_EQ(tracked[1].info, "timed out");
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
} // namespace molvan
