// One whole checkout in which the buyer plays every screen of the sheet by taps and drags: the card
// chosen by a swipe, the star, a balance switched off, the issuer's conversion chosen, the second
// address, the cart opened and closed, and the call-to-action. The approve request the sandbox records
// carries exactly what the screens showed.
#include "BuyerHands.h"
#include "CheckoutRun.h"
#include "LightAndDark.h"

#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"
#include "models/funding/FundingOption.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "support/Pump.h"
#include "support/Screenshots.h"
#include "ui/currency/CurrencyOptionView.h"
#include "ui/currency/CurrencyVM.h"
#include "ui/currency/CurrencyView.h"
#include "ui/details/ShippingView.h"
#include "ui/foundation/Colors.h"
#include "ui/funding/CTAButton.h"
#include "ui/funding/CarouselCell.h"
#include "ui/funding/CarouselDataSource.h"
#include "ui/funding/CarouselPreferredView.h"
#include "ui/funding/CarouselView.h"
#include "ui/funding/FIModel.h"
#include "ui/funding/SplitBalanceRow.h"
#include "ui/funding/SplitBalanceView.h"
#include "ui/paysheet/Paysheet.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace molvan::e2e {
namespace {

using namespace std::chrono_literals;

// What the home page shows the buyer has chosen, read from the screens themselves.
struct Shown {
    std::string card;       // the funding option of the card in the middle of the carousel
    std::string preferred;  // the card with the filled star
    std::vector<std::string> balancesOn; // the balances whose switch is on
    std::string conversion; // what the currency row says
    QString address;        // the shipping row's address

    friend std::ostream& operator<<(std::ostream& os, const Shown& s)
    {
        return os << s.card << " * " << s.preferred << " balances " << s.balancesOn.size() << " " << s.conversion << " "
                  << s.address.toStdString();
    }
};

Shown readScreens(const BuyerHands& hands)
{
    Shown shown;
    shown.card = hands.centredOptionId();
    if (CarouselView* carousel = hands.carousel())
        for (const auto& card : carousel->datasource()->fiList())
            if (card && card->preferred() && card->data())
                shown.preferred = card->data()->id().value_or("");
    if (auto* split = hands.shownAs<SplitBalanceView>(QStringLiteral("SplitBalanceView")))
        for (SplitBalanceRow* row : split->rows())
            if (!row->usageSwitch()->isHidden() && row->usageSwitch()->isOn() && row->balanceEntry())
                shown.balancesOn.push_back(row->balanceEntry()->fundingInstrumentId.value_or(""));
    if (auto* row = hands.shownAs<CurrencyView>(QStringLiteral("CurrencyView")))
        shown.conversion = row->viewModel()->useMolvan() ? "MOLVAN" : "VENDOR";
    if (auto* row = hands.shownAs<ShippingView>(QStringLiteral("ShippingView")))
        shown.address = row->findChild<QLabel*>("fullAddressLabel")->text();
    return shown;
}

class WholeCheckout : public LightAndDark {};
MOLVAN_LIGHT_AND_DARK(WholeCheckout);

TEST_P(WholeCheckout, TheApprovalCarriesEveryChoiceTheScreensShowed)
{
    CheckoutRun run;
    ASSERT_TRUE(startAtHome(run, "whole-checkout"));
    BuyerHands hands(run.window());
    test::saveScreenshot(run.window(), shot("whole-1-home"));
    const Shown first = readScreens(hands);
    EXPECT_EQ(first.card, "FI-VISA-1111");
    EXPECT_EQ(first.preferred, "FI-VISA-1111");
    EXPECT_EQ(first.balancesOn, std::vector<std::string>{"FI-BALANCE-USD"});
    EXPECT_EQ(first.conversion, "MOLVAN");
    EXPECT_TRUE(first.address.contains("1 Main Street"));

    // The card: a swipe to the Mastercard, then its star.
    ASSERT_TRUE(hands.swipeToCard(1));
    EXPECT_EQ(hands.centredOptionId(), "FI-MC-5555");
    CarouselCell* cell = hands.cardCell(1);
    ASSERT_NE(cell, nullptr);
    hands.tap(cell->preferredView()->starTappedGestureView());
    ASSERT_TRUE(test::pumpUntil([&] { return readScreens(hands).preferred == "FI-MC-5555"; }, 5s));
    BuyerHands::settle();
    test::saveScreenshot(run.window(), shot("whole-2-card-starred"));

    // The balance: switched off, so the card pays alone.
    auto* split = hands.shownAs<SplitBalanceView>(QStringLiteral("SplitBalanceView"));
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(split->rows().size(), 1u);
    hands.tap(split->rows()[0]->usageSwitch());
    EXPECT_FALSE(split->rows()[0]->usageSwitch()->isOn());
    BuyerHands::settle();
    test::saveScreenshot(run.window(), shot("whole-3-balance-off"));

    // The conversion: the card issuer's, chosen on the option page, then back home.
    auto* currency = hands.shownAs<CurrencyView>(QStringLiteral("CurrencyView"));
    ASSERT_NE(currency, nullptr);
    ASSERT_TRUE(currency->canSelectRow());
    hands.tap(currency);
    ASSERT_TRUE(BuyerHands::waitForPage("CurrencyConversionPage"));
    auto* options = hands.shownAs<CurrencyOptionView>(QStringLiteral("CurrencyOptionView"));
    ASSERT_NE(options, nullptr);
    hands.tap(options->currencyPicker(), options->currencyPicker()->segmentRect(1).center());
    EXPECT_EQ(options->currencyPicker()->selectedSegmentIndex(), 1);
    BuyerHands::settle();
    test::saveScreenshot(run.window(), shot("whole-4-conversion-choice"));
    hands.tap(hands.shown(QStringLiteral("BackAction")));
    ASSERT_TRUE(BuyerHands::waitForPage("HomePage"));
    EXPECT_EQ(readScreens(hands).conversion, "VENDOR");

    // The address: the second one, from the list the shipping row opens.
    hands.tap(hands.shown(QStringLiteral("ShippingView")));
    ASSERT_TRUE(BuyerHands::waitForPage("ShippingDetailsPage"));
    QWidget* list = hands.shown(QStringLiteral("ShippingDetailsView"));
    ASSERT_NE(list, nullptr);
    QWidget* work = nullptr;
    for (QWidget* w : hands.allShown(QStringLiteral("ShippingView"), list))
        if (w->findChild<QLabel*>("fullAddressLabel")->text().contains("200 Market Street"))
            work = w;
    ASSERT_NE(work, nullptr);
    test::saveScreenshot(run.window(), shot("whole-5-addresses"));
    hands.tap(work);
    ASSERT_TRUE(BuyerHands::waitForPage("HomePage"));

    // The cart: opened from the amount and closed again.
    QWidget* amount = hands.shown(QStringLiteral("amountLabel"));
    ASSERT_NE(amount, nullptr);
    hands.tap(amount);
    BuyerHands::settle();
    ASSERT_NE(hands.shown(QStringLiteral("CartDetailsView")), nullptr);
    test::saveScreenshot(run.window(), shot("whole-6-cart"));
    hands.tap(hands.shown(QStringLiteral("amountLabel")));
    BuyerHands::settle();
    EXPECT_EQ(hands.shown(QStringLiteral("CartDetailsView")), nullptr);

    // Every choice still shows on the home page after the pages the buyer went through.
    const Shown last = readScreens(hands);
    SCOPED_TRACE(::testing::PrintToString(last));
    EXPECT_EQ(last.card, "FI-MC-5555");
    EXPECT_EQ(last.preferred, "FI-MC-5555");
    EXPECT_TRUE(last.balancesOn.empty());
    EXPECT_EQ(last.conversion, "VENDOR");
    EXPECT_TRUE(last.address.contains("200 Market Street"));
    test::saveScreenshot(run.window(), shot("whole-7-before-pay"));

    const auto variables = payOnce(run);
    // The card alone (no balance), the starred card, the second address, the issuer's conversion.
    EXPECT_EQ(variables.value("selectedPlanId", ""), "PLAN-MC");
    EXPECT_EQ(variables.value("preferredFundingOptionId", ""), "FI-MC-5555");
    EXPECT_EQ(variables.value("selectedAddressId", ""), "ADDR-WORK");
    EXPECT_EQ(variables.value("conversionType", ""), "VENDOR");
    EXPECT_EQ(run.server().state().checkout(run.payToken()).state, "APPROVED");
}

} // namespace
} // namespace molvan::e2e
