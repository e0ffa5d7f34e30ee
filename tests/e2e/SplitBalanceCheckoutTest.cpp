// Whole checkouts that pay part of the order from balances, on the home page: the buyer swipes the
// carousel to a card, switches balances on and off by taps, and the approve request the sandbox records
// names the plan the switches show.
#include "BuyerHands.h"
#include "CheckoutRun.h"
#include "LightAndDark.h"

#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"
#include "models/funding/FundingOption.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "support/Pump.h"
#include "support/Screenshots.h"
#include "ui/foundation/Colors.h"
#include "ui/funding/CTAButton.h"
#include "ui/funding/CarouselView.h"
#include "ui/funding/SplitBalanceRow.h"
#include "ui/funding/SplitBalanceVM.h"
#include "ui/funding/SplitBalanceView.h"
#include "ui/paysheet/Paysheet.h"

#include <QLabel>

#include <algorithm>

#include <gtest/gtest.h>

namespace molvan::e2e {
namespace {

struct Tap {
    int row;
    const char* planAfter; // the plan recorded once the tap is handled
};

struct SplitCase {
    const char* name;
    const char* fixture;
    int card;                    // the card the buyer swipes to
    std::vector<Tap> taps;       // the rows whose switch the buyer taps, in order
    std::vector<bool> switches;  // what the switches show then
    std::vector<bool> usable;    // which rows offer their switch with this card
    const char* planId;          // the plan the approval names
    int alertRow = -1;           // the row whose alert box shows at the end, if any
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

std::string recordedPlanId()
{
    const auto& selections = State::shared()->mutationState();
    return selections && selections->selectedPlan() ? selections->selectedPlan()->id().value_or("") : std::string();
}

// The balance rows on the home page, or null when the page shows none.
SplitBalanceView* balanceRows(const BuyerHands& hands)
{
    return hands.shownAs<SplitBalanceView>(QStringLiteral("SplitBalanceView"));
}

class SplitBalanceCheckout : public ::testing::TestWithParam<SplitCase> {};

INSTANTIATE_TEST_SUITE_P(Balances, SplitBalanceCheckout,
    ::testing::Values(
        SplitCase{"one_balance_kept", "split-balance", 0, {}, {true}, {true}, "PLAN-SPLIT"},
        SplitCase{"one_balance_off", "split-balance", 0, {{0, "PLAN-VISA"}}, {false}, {true}, "PLAN-VISA"},
        SplitCase{"one_balance_off_and_on", "split-balance", 0, {{0, "PLAN-VISA"}, {0, "PLAN-SPLIT"}}, {true}, {true}, "PLAN-SPLIT"},
        SplitCase{"two_balances_both", "split-two-balances", 0, {}, {true, true}, {true, true}, "PLAN-VISA-BOTH"},
        SplitCase{"two_balances_usd_off", "split-two-balances", 0, {{0, "PLAN-VISA-EUR"}}, {false, true}, {true, true}, "PLAN-VISA-EUR"},
        SplitCase{"two_balances_eur_off", "split-two-balances", 0, {{1, "PLAN-VISA-USD"}}, {true, false}, {true, true}, "PLAN-VISA-USD"},
        SplitCase{"two_balances_off", "split-two-balances", 0, {{0, "PLAN-VISA-EUR"}, {1, "PLAN-VISA"}}, {false, false}, {true, true}, "PLAN-VISA"},
        // This card takes both balances or none: the lone switch-off is undone and the row says why.
        SplitCase{"both_or_none_undone", "split-two-balances", 1, {{0, "PLAN-MC-BOTH"}}, {true, true}, {true, true}, "PLAN-MC-BOTH", 0},
        // This card takes only the dollar balance: the euro row is disabled, its switch not offered.
        SplitCase{"usd_only_card", "split-two-balances", 2, {}, {true, true}, {true, false}, "PLAN-DISC-USD"},
        SplitCase{"usd_only_card_off", "split-two-balances", 2, {{0, "PLAN-DISC"}}, {false, true}, {true, false}, "PLAN-DISC"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(SplitBalanceCheckout, TheApprovalCarriesThePlanTheSwitchesShow)
{
    const SplitCase& c = GetParam();
    CheckoutRun run;
    ASSERT_TRUE(startAtHome(run, c.fixture));
    BuyerHands hands(run.window());
    ASSERT_TRUE(hands.swipeOverTo(c.card));

    auto* view = balanceRows(hands);
    ASSERT_NE(view, nullptr) << "no balance rows on the home page";
    ASSERT_EQ(view->rows().size(), c.switches.size());
    for (std::size_t i = 0; i < c.usable.size(); ++i)
        EXPECT_EQ(!view->rows()[i]->usageSwitch()->isHidden(), c.usable[i]) << "row " << i;
    for (const Tap& tap : c.taps) {
        SplitBalanceRow* row = view->rows().at(std::size_t(tap.row));
        ASSERT_FALSE(row->usageSwitch()->isHidden());
        hands.tap(row->usageSwitch());
        EXPECT_EQ(recordedPlanId(), tap.planAfter) << "after the tap on row " << tap.row;
    }
    std::vector<bool> switches;
    for (SplitBalanceRow* row : view->rows())
        switches.push_back(row->usageSwitch()->isOn());
    EXPECT_EQ(switches, c.switches);
    EXPECT_EQ(recordedPlanId(), c.planId);
    // The model finds the recorded plan from the switches as they stand.
    const PlanPtr found = view->viewModel()->planForSelectedRows();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id(), c.planId);
    if (c.alertRow >= 0) {
        SplitBalanceRow* row = view->rows().at(std::size_t(c.alertRow));
        EXPECT_TRUE(row->isAlertShown());
        EXPECT_EQ(row->alertLabel()->text(), "Your USD balance can't be used for this purchase.");
        // The box slides over the row and can be closed again by its button.
        BuyerHands::settle();
        EXPECT_DOUBLE_EQ(ui::frame(row->alertBox()).x() + ui::translation(row->alertBox()).x(), SplitBalanceRow::leftOpenSpace);
        hands.tap(row->closeButton());
        EXPECT_FALSE(row->isAlertShown());
    }

    EXPECT_EQ(payOnce(run).value("selectedPlanId", ""), c.planId);
    EXPECT_EQ(run.server().state().checkout(run.payToken()).state, "APPROVED");
}

// The rows on the home page as the buyer sees them, light and dark: one switch off; the alert box over
// a row after a switch-off that no plan of the card takes.
class SplitBalanceScreens : public LightAndDark {};
MOLVAN_LIGHT_AND_DARK(SplitBalanceScreens);

TEST_P(SplitBalanceScreens, OneSwitchOffThenTheAlertOfACardThatTakesBothOrNone)
{
    CheckoutRun run;
    ASSERT_TRUE(startAtHome(run, "split-two-balances"));
    BuyerHands hands(run.window());
    auto* view = balanceRows(hands);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->rows().size(), 2u);
    // Both rows lie inside the view, one above the other, with their texts whole.
    for (SplitBalanceRow* row : view->rows()) {
        EXPECT_TRUE(QRect(QPoint(), view->size()).contains(QRect(row->mapTo(view, QPoint()), row->size())));
        EXPECT_GE(row->balanceLabel()->height(), row->balanceLabel()->heightForWidth(row->balanceLabel()->width()));
    }
    EXPECT_LE(view->rows()[0]->geometry().bottom(), view->rows()[1]->geometry().top());
    hands.tap(view->rows()[1]->usageSwitch());
    BuyerHands::settle();
    EXPECT_EQ(recordedPlanId(), "PLAN-VISA-USD");
    test::saveScreenshot(run.window(), shot("home-split-balance-one-off"));

    ASSERT_TRUE(hands.swipeToCard(1));
    BuyerHands::settle();
    view = balanceRows(hands);
    ASSERT_NE(view, nullptr);
    hands.tap(view->rows()[0]->usageSwitch());
    ASSERT_TRUE(view->rows()[0]->isAlertShown());
    BuyerHands::settle();
    test::saveScreenshot(run.window(), shot("home-split-balance-alert"));
    EXPECT_EQ(recordedPlanId(), "PLAN-MC-BOTH");

    run.cancel();
    ASSERT_TRUE(run.waitForOutcome());
    EXPECT_EQ(run.host.approvals.size(), 0u);
}

// After a log-out by taps the next login brings a new payload: the home page shows one set of rows, not
// two, and the switches still lead to the plan the approval names.
TEST(SplitBalanceAfterLogout, TheNextHomePageShowsOneSetOfRows)
{
    CheckoutRun run;
    ASSERT_TRUE(startAtHome(run, "split-two-balances"));
    BuyerHands hands(run.window());
    auto* split = balanceRows(hands);
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(split->rows().size(), 2u);

    // Profile, then Log Out, then the question's OK; the host logs the same buyer in again.
    QWidget* bubble = hands.shown(QStringLiteral("ProfileImageBubble"));
    ASSERT_NE(bubble, nullptr);
    hands.tap(bubble, QPoint(bubble->width() / 2, bubble->height() * 3 / 4));
    ASSERT_TRUE(BuyerHands::waitForPage("ProfilePage"));
    CTAButton* logout = hands.callToAction();
    ASSERT_NE(logout, nullptr);
    ASSERT_EQ(logout->title(), "Log Out");
    hands.tap(logout);
    BuyerHands::answer("OK");
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto ops = run.operations();
        return std::count(ops.begin(), ops.end(), "GET_USER_AND_CHECKOUT_SESSION") == 2
            && Paysheet::currentPageIfAny()->id() == "HomePage" && hands.callToAction()
            && hands.callToAction()->currentPaysheetPage()->id() == "HomePage";
    }, std::chrono::seconds(20)));
    BuyerHands::settle();

    split = balanceRows(hands);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->rows().size(), 2u);
    EXPECT_EQ(split->findChildren<SplitBalanceRow*>().size(), 2u);
    hands.tap(split->rows()[1]->usageSwitch());
    EXPECT_EQ(recordedPlanId(), "PLAN-VISA-USD");

    hands.tap(hands.callToAction());
    ASSERT_TRUE(run.waitForOutcome());
    ASSERT_EQ(run.host.approvals.size(), 1u);
    EXPECT_EQ(run.host.outcomes(), 1);
    const auto requests = run.requests();
    ASSERT_EQ(run.operations().back(), "APPROVE_PAYMENT");
    EXPECT_EQ(requests.back()["json"]["variables"].value("selectedPlanId", ""), "PLAN-VISA-USD");
}

} // namespace
} // namespace molvan::e2e
