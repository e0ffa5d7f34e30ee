// Whole card checkouts approved against the sandbox: what the host hears and what the server saw.
#include "CheckoutRun.h"
#include "support/LogCapture.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

namespace molvan::e2e {
namespace {

struct ApprovedCase {
    const char* fixture;
    const char* planId;                     // the plan the approval must name
    std::optional<std::string> conversion;  // the conversion it must carry, when the order offers one
};

void PrintTo(const ApprovedCase& c, std::ostream* os) { *os << c.fixture; }

class ApprovedCheckout : public ::testing::TestWithParam<ApprovedCase> {};

// The pay-now fixture approves through the same continue path: the home page's button state is chosen
// when the page is built, before the session's pay mode is known.
INSTANTIATE_TEST_SUITE_P(Fixtures, ApprovedCheckout,
    ::testing::Values(ApprovedCase{"plain-card", "PLAN-VISA", std::nullopt},
                      ApprovedCase{"two-addresses", "PLAN-VISA", std::nullopt},
                      ApprovedCase{"split-balance", "PLAN-SPLIT", std::nullopt},
                      ApprovedCase{"split-two-balances", "PLAN-VISA-BOTH", std::nullopt},
                      ApprovedCase{"currency-conversion", "PLAN-VISA-CONV", std::string("MOLVAN")},
                      ApprovedCase{"pay-now", "PLAN-VISA", std::nullopt}),
    [](const auto& testInfo) {
        std::string name = testInfo.param.fixture;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_P(ApprovedCheckout, HostHearsOneApprovalAndTheServerSawThePayloadThenTheApproval)
{
    const ApprovedCase& c = GetParam();
    test::LogCapture logs; // every log call, before any gate
    CheckoutRun run;
    run.start(c.fixture);
    ASSERT_TRUE(run.waitForHome());
    run.continueOnHome();
    ASSERT_TRUE(run.waitForOutcome());

    ASSERT_EQ(run.host.approvals.size(), 1u);
    EXPECT_EQ(run.host.cancels, 0);
    EXPECT_TRUE(run.host.errors.empty());
    const Approval& approval = *run.host.approvals.front();
    EXPECT_EQ(approval.payerID(), "SBXBUYER1");
    EXPECT_EQ(approval.ecToken(), c.fixture); // the sandbox's cart ID of the fixture
    EXPECT_EQ(approval.intent(), "SALE");

    // One payload query, then one approval; no separate conversion request.
    EXPECT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION", "APPROVE_PAYMENT"}));
    const auto requests = run.requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string sandboxHost = "127.0.0.1:" + std::to_string(run.server().port());
    for (const auto& request : requests) {
        EXPECT_EQ(CheckoutRun::header(request, "Host"), sandboxHost);
        EXPECT_EQ(CheckoutRun::header(request, "x-molvan-internal-euat"), CheckoutRun::buyerToken);
        EXPECT_EQ(CheckoutRun::header(request, "x-app-name"), "molvancheckout-ios");
        EXPECT_EQ(CheckoutRun::header(request, "Content-Type"), "application/json");
        EXPECT_EQ(request.value("status", 0), 200) << request.dump();
    }
    EXPECT_EQ(CheckoutRun::header(requests[0], "molvan-client-context"), CheckoutRun::clientID);
    EXPECT_EQ(CheckoutRun::header(requests[1], "molvan-client-context"), run.payToken());

    const auto& variables = requests[1]["json"]["variables"];
    EXPECT_EQ(variables.value("token", ""), run.payToken());
    EXPECT_EQ(variables.value("selectedPlanId", ""), c.planId);
    EXPECT_EQ(variables.value("selectedAddressId", ""), "ADDR-HOME");
    if (c.conversion)
        EXPECT_EQ(variables.value("conversionType", ""), *c.conversion);
    else
        EXPECT_FALSE(variables.contains("conversionType"));
    EXPECT_EQ(run.server().state().checkout(run.payToken()).state, "APPROVED");

    // The finishing list, then the shutdown list, each once.
    const auto& steps = run.stepsStarted();
    const std::vector<std::string> tail(steps.end() - std::min<std::size_t>(6, steps.size()), steps.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Finishing checkout", "Outbound Network Calls", "Dismiss UI",
                                               "Shutdown Firebase", "Dismiss UI", "Reset environment"}));
    EXPECT_TRUE(run.opener().opened().empty());

    // A whole checkout logs a great deal; the buyer's token is in none of it.
    EXPECT_FALSE(logs.all().empty());
    EXPECT_EQ(logs.all().find(CheckoutRun::buyerToken), std::string::npos);
}

// The checkout drops its configuration at the end; a second checkout configured afresh in the same
// process runs just like the first.
TEST(SecondCheckout, ApprovesAgainAfterTheFirstEnded)
{
    CheckoutRun run;
    run.start("plain-card");
    ASSERT_TRUE(run.waitForHome());
    run.continueOnHome();
    ASSERT_TRUE(run.waitForOutcome());
    const std::string firstToken = run.payToken();

    run.start("two-addresses");
    ASSERT_TRUE(run.waitForHome());
    run.continueOnHome();
    ASSERT_TRUE(run.waitForOutcome());

    ASSERT_EQ(run.host.approvals.size(), 2u);
    EXPECT_EQ(run.host.approvals[1]->ecToken(), "two-addresses");
    EXPECT_TRUE(run.host.errors.empty());
    EXPECT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION", "APPROVE_PAYMENT",
                                                          "GET_USER_AND_CHECKOUT_SESSION", "APPROVE_PAYMENT"}));
    EXPECT_EQ(run.requests()[3]["json"]["variables"].value("token", ""), run.payToken());
    EXPECT_NE(run.payToken(), firstToken);
}

} // namespace
} // namespace molvan::e2e
