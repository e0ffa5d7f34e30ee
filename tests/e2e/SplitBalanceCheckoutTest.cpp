// Whole checkouts that pay part of the order from balances: the buyer switches balances on and off by
// taps, and the approve request the sandbox records names the plan the switches show.
#include "CheckoutRun.h"

#include "splitbalance/SheetHarness.h"

#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"

#include <gtest/gtest.h>

namespace molvan::e2e {
namespace {

struct SplitCase {
    const char* name;
    const char* fixture;
    const char* card;          // the funding option the buyer settles on
    std::vector<int> taps;     // the rows whose switch the buyer taps, in order
    std::vector<bool> switches; // what the switches show then
    const char* planId;        // the plan recorded, and named by the approval
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitBalanceCheckout : public ::testing::TestWithParam<SplitCase> {};

INSTANTIATE_TEST_SUITE_P(Balances, SplitBalanceCheckout,
    ::testing::Values(
        SplitCase{"one_balance_kept", "split-balance", "FI-VISA-1111", {}, {true}, "PLAN-SPLIT"},
        SplitCase{"one_balance_off", "split-balance", "FI-VISA-1111", {0}, {false}, "PLAN-VISA"},
        SplitCase{"one_balance_off_and_on", "split-balance", "FI-VISA-1111", {0, 0}, {true}, "PLAN-SPLIT"},
        SplitCase{"two_balances_both", "split-two-balances", "FI-VISA-1111", {}, {true, true}, "PLAN-VISA-BOTH"},
        SplitCase{"two_balances_usd_off", "split-two-balances", "FI-VISA-1111", {0}, {false, true}, "PLAN-VISA-EUR"},
        SplitCase{"two_balances_eur_off", "split-two-balances", "FI-VISA-1111", {1}, {true, false}, "PLAN-VISA-USD"},
        SplitCase{"two_balances_off", "split-two-balances", "FI-VISA-1111", {0, 1}, {false, false}, "PLAN-VISA"},
        // This card takes both balances or none: the lone switch-off is undone.
        SplitCase{"both_or_none_undone", "split-two-balances", "FI-MC-5555", {0}, {true, true}, "PLAN-MC-BOTH"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(SplitBalanceCheckout, TheApprovalCarriesThePlanTheSwitchesShow)
{
    const SplitCase& c = GetParam();
    CheckoutRun run;
    run.start(c.fixture);
    ASSERT_TRUE(run.waitForHome());

    // The payload the checkout received, as the bus keeps it.
    std::shared_ptr<const UserCheckoutResult> payload;
    Events::listenFor<EventTypeData::gqlPayload>("split-balance e2e", EventPlayback::lastSuccessful,
        [&](const EventTypeData::gqlPayload& p, const ErrorPtr&) {
            if (p.result)
                payload = *p.result;
        });
    ASSERT_NE(payload, nullptr);

    // The rows, where the home page shows them; until the page holds them, on a window of their own.
    test::SheetHarness sheet;
    SplitBalanceView& view = sheet.make();
    test::selectCard(test::optionOf(payload, c.card));
    ASSERT_FALSE(view.rows().empty());
    for (int row : c.taps)
        sheet.tap(sheet.row(std::size_t(row))->usageSwitch());
    EXPECT_EQ(sheet.switches(), c.switches);
    EXPECT_EQ(test::recordedPlanId(), c.planId);
    sheet.expectSwitchesShowTheRecordedPlan();

    run.continueOnHome();
    ASSERT_TRUE(run.waitForOutcome());
    ASSERT_EQ(run.host.approvals.size(), 1u);
    const auto requests = run.requests();
    ASSERT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION", "APPROVE_PAYMENT"}));
    EXPECT_EQ(requests[1]["json"]["variables"].value("selectedPlanId", ""), c.planId);
    EXPECT_EQ(run.server().state().checkout(run.payToken()).state, "APPROVED");
}

} // namespace
} // namespace molvan::e2e
