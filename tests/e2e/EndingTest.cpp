// Checkouts that end without an approval: the buyer's cancel, server failures, orders the native flow
// hands to the web.
#include "CheckoutRun.h"
#include "config/WebRoute.h"
#include "support/Pump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace molvan::e2e {
namespace {

using namespace std::chrono_literals;

// ---- cancellation

struct CancelCase {
    const char* name;
    std::optional<std::string> accessToken; // what the host's onAuthenticate answers
    bool cancelOnHome;                      // the buyer closes the sheet on the home page
    std::vector<std::string> operations;    // what the server saw
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class CancelledCheckout : public ::testing::TestWithParam<CancelCase> {};

INSTANTIATE_TEST_SUITE_P(Ways, CancelledCheckout,
    ::testing::Values(CancelCase{"buyer_closes_the_sheet", std::string(CheckoutRun::buyerToken), true,
                                 {"GET_USER_AND_CHECKOUT_SESSION"}},
                      // No buyer token: the session is cancelled before anything is sent.
                      CancelCase{"empty_access_token", std::string(), false, {}},
                      CancelCase{"absent_access_token", std::nullopt, false, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(CancelledCheckout, HostHearsOneCancelAndNothingIsApproved)
{
    const CancelCase& c = GetParam();
    CheckoutRun run;
    run.start("plain-card", c.accessToken);
    if (c.cancelOnHome) {
        ASSERT_TRUE(run.waitForHome());
        run.cancel();
        run.cancel(); // a second close while the first is ending does nothing
    }
    ASSERT_TRUE(run.waitForOutcome());

    EXPECT_EQ(run.host.cancels, 1);
    EXPECT_TRUE(run.host.approvals.empty());
    EXPECT_TRUE(run.host.errors.empty());
    EXPECT_EQ(run.operations(), c.operations);
    EXPECT_EQ(run.server().state().checkout(run.payToken()).state, "PAYABLE");
    EXPECT_EQ(run.stepsStarted().back(), "Reset environment");
}

// ---- the approval fails on the server

struct ApprovalFault {
    const char* name;
    sandbox::Fault fault;
    const char* reason; // what the host reads (a pattern: a dropped connection is worded by when it dropped)
};

void PrintTo(const ApprovalFault& c, std::ostream* os) { *os << c.name; }

sandbox::Fault approveFault(std::function<void(sandbox::Fault&)> shape)
{
    sandbox::Fault f;
    f.operation = "APPROVE_PAYMENT";
    shape(f);
    return f;
}

// A body that would approve the order, were it not for the status or the errors beside it.
std::string approvalBody(bool withErrors)
{
    std::ifstream in(std::filesystem::path(MOLVAN_SOURCE_DIR) / "tests" / "models" / "fixtures" / "approve-payment.json");
    std::stringstream text;
    text << in.rdbuf();
    auto body = nlohmann::json::parse(text.str());
    if (withErrors)
        body["errors"] = nlohmann::json::array({{{"message", "risk check failed"}}});
    return body.dump();
}

class FailedApproval : public ::testing::TestWithParam<ApprovalFault> {};

INSTANTIATE_TEST_SUITE_P(Faults, FailedApproval,
    ::testing::Values(ApprovalFault{"status_503", approveFault([](auto& f) { f.status = 503; }), "^approval failed: HTTP 503$"},
                      ApprovalFault{"dropped_connection", approveFault([](auto& f) { f.drop = true; }), "^approval failed: .*connection"},
                      ApprovalFault{"malformed_body", approveFault([](auto& f) { f.malformed = true; }), "^approval failed: the answer is not JSON$"},
                      ApprovalFault{"empty_body", approveFault([](auto& f) { f.emptyBody = true; }), "^approval failed: the answer is not JSON$"},
                      ApprovalFault{"status_500_with_an_approval_body", approveFault([](auto& f) {
                                        f.status = 500;
                                        f.body = approvalBody(false);
                                    }), "^approval failed: HTTP 500$"},
                      ApprovalFault{"status_401_with_an_approval_body", approveFault([](auto& f) {
                                        f.status = 401;
                                        f.body = approvalBody(false);
                                    }), "^approval failed: HTTP 401$"},
                      ApprovalFault{"errors_beside_an_approval", approveFault([](auto& f) {
                                        f.status = 200;
                                        f.body = approvalBody(true);
                                    }), "^approval failed: GraphQL errors: risk check failed$"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(FailedApproval, HostHearsOneErrorWithThePayloadCorrelationIDAndNoApproval)
{
    CheckoutRun run;
    run.server().state().addFault(GetParam().fault);
    run.start("plain-card");
    ASSERT_TRUE(run.waitForHome());
    run.continueOnHome();
    ASSERT_TRUE(test::pumpUntil([&] { return run.host.outcomes() > 0; }, 20s));
    run.settle();

    ASSERT_EQ(run.host.errors.size(), 1u);
    EXPECT_TRUE(run.host.approvals.empty());
    EXPECT_EQ(run.host.cancels, 0);
    const ErrorInfo& error = *run.host.errors.front();
    EXPECT_THAT(error.reason().value_or(""), ::testing::ContainsRegex(GetParam().reason));
    // The payload's answer carried the fixture's correlation ID; the failed approval carried none.
    EXPECT_EQ(error.correlationIDs()->fetchPayloadDebugID(), "corr-plain-card");
    EXPECT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION", "APPROVE_PAYMENT"}));
    // The buyer's token never appears in what the host is told.
    EXPECT_EQ(error.reason()->find(CheckoutRun::buyerToken), std::string::npos);
}

// ---- the checkout payload fails on the server

TEST(FailedPayload, HostHearsOneErrorAndTheCheckoutTurnsToTheWeb)
{
    CheckoutRun run;
    sandbox::Fault fault;
    fault.operation = "GET_USER_AND_CHECKOUT_SESSION";
    fault.status = 503;
    run.server().state().addFault(fault);
    run.start("plain-card");
    ASSERT_TRUE(test::pumpUntil([&] { return run.host.outcomes() > 0; }, 20s));
    run.settle();

    ASSERT_EQ(run.host.errors.size(), 1u);
    EXPECT_TRUE(run.host.approvals.empty());
    EXPECT_EQ(run.host.errors.front()->reason(), "payload request failed: HTTP 503");
    const auto routes = run.webRoutes();
    ASSERT_EQ(routes.size(), 1u);
    ASSERT_TRUE(routes.front().route);
    EXPECT_EQ(routes.front().route->kind(), WebRoute::Kind::fallback);
    // Nothing is approved natively after a failed payload.
    EXPECT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION"}));
}

// ---- orders the native flow cannot serve go to the web checkout

struct WebCase {
    const char* fixture;
};

void PrintTo(const WebCase& c, std::ostream* os) { *os << c.fixture; }

class WebFallback : public ::testing::TestWithParam<WebCase> {};

INSTANTIATE_TEST_SUITE_P(Fixtures, WebFallback,
    ::testing::Values(WebCase{"billing-agreement"}, WebCase{"no-funding-instrument"}, WebCase{"three-d-secure"}),
    [](const auto& testInfo) {
        std::string name = testInfo.param.fixture;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_P(WebFallback, TheCheckoutAsksForTheWebOnceAndApprovesNothingNatively)
{
    CheckoutRun run;
    run.start(GetParam().fixture);
    ASSERT_TRUE(test::pumpUntil([&] { return !run.webRoutes().empty(); }, 20s));
    run.settle();

    const auto routes = run.webRoutes();
    ASSERT_EQ(routes.size(), 1u);
    ASSERT_TRUE(routes.front().route);
    EXPECT_EQ(routes.front().route->kind(), WebRoute::Kind::fallback);
    EXPECT_TRUE(run.host.approvals.empty());
    EXPECT_TRUE(run.host.errors.empty());
    EXPECT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION"}));
}

} // namespace
} // namespace molvan::e2e
