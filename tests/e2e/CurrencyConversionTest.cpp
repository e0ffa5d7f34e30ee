// Currency conversion on the home page against the sandbox: the buyer swipes to a card, taps the
// currency row, switches the choice page's segments by taps, goes back and pays. For each card and each
// choice, the conversion the sheet shows is the conversion type the sandbox records on the approve
// request.
#include "BuyerHands.h"
#include "CheckoutRun.h"
#include "LightAndDark.h"

#include "platform/ui/SegmentedControl.h"
#include "support/Pump.h"
#include "support/Screenshots.h"
#include "ui/currency/CurrencyOptionView.h"
#include "ui/currency/CurrencyVM.h"
#include "ui/currency/CurrencyView.h"
#include "ui/currency/SeventyTwoHourConversionView.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/L10n.h"
#include "ui/funding/CTAButton.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace molvan::e2e {
namespace {

struct ConversionCase {
    const char* name;
    const char* fixture;
    int card;
    std::vector<int> segments;       // the segments the buyer taps on the choice page, in order
    std::optional<std::string> sent; // the conversion type on the approve request, none when absent
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class ConversionOnTheApproval : public ::testing::TestWithParam<ConversionCase> {};

// Segment 0 is the payment service's conversion, segment 1 the card issuer's.
INSTANTIATE_TEST_SUITE_P(CardsAndChoices, ConversionOnTheApproval,
    ::testing::Values(ConversionCase{"visaKept", "currency-cards", 0, {}, "MOLVAN"},
        ConversionCase{"visaToIssuer", "currency-cards", 0, {1}, "VENDOR"},
        ConversionCase{"visaToIssuerAndBack", "currency-cards", 0, {1, 0}, "MOLVAN"},
        ConversionCase{"mastercardKept", "currency-cards", 1, {}, "VENDOR"},
        ConversionCase{"mastercardToService", "currency-cards", 1, {0}, "MOLVAN"},
        ConversionCase{"discoverLocked", "currency-cards", 2, {}, "MOLVAN"},
        ConversionCase{"orderVisaToIssuer", "currency-order", 0, {1}, "VENDOR"},
        ConversionCase{"orderMastercardToService", "currency-order", 1, {0}, "MOLVAN"},
        ConversionCase{"orderLockedKept", "currency-order", 2, {}, "MOLVAN"},
        ConversionCase{"authorizeMastercardKept", "currency-authorize", 0, {}, "MOLVAN"},
        ConversionCase{"authorizeMastercardToIssuer", "currency-authorize", 0, {1}, "VENDOR"},
        ConversionCase{"authorizeCardWithoutConversion", "currency-authorize", 1, {}, std::nullopt},
        ConversionCase{"badNoRatesToIssuer", "currency-bad-input", 0, {1}, "VENDOR"},
        ConversionCase{"badEmptyCodesToService", "currency-bad-input", 1, {0}, "MOLVAN"},
        ConversionCase{"badLongCodesKept", "currency-bad-input", 2, {}, "MOLVAN"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// What the home page's currency row says the conversion is, none when the row is not shown.
std::optional<std::string> shownOnTheRow(const BuyerHands& hands)
{
    auto* row = hands.shownAs<CurrencyView>(QStringLiteral("CurrencyView"));
    if (!row || !row->isVisible())
        return std::nullopt;
    const bool service = row->viewModel()->useMolvan();
    EXPECT_EQ(row->titleLabel()->text(),
        L10n(service ? QStringLiteral("CONVERSION_MOLVAN_CONVERSION_RATE_NO_PARAM") : QStringLiteral("CONVERT_WITH_CARD_ISSUER")).text());
    return service ? "MOLVAN" : "VENDOR";
}

ui::SegmentedControl* choicePicker(const BuyerHands& hands)
{
    if (auto* page = hands.shownAs<CurrencyOptionView>(QStringLiteral("CurrencyOptionView")))
        return page->currencyPicker();
    if (auto* page = hands.shownAs<SeventyTwoHourConversionView>(QStringLiteral("SeventyTwoHourConversionView")))
        return page->currencyPicker();
    return nullptr;
}

TEST_P(ConversionOnTheApproval, TheSandboxRecordsTheConversionTheSheetShows)
{
    const ConversionCase& c = GetParam();
    CheckoutRun run;
    ASSERT_TRUE(startAtHome(run, c.fixture));
    BuyerHands hands(run.window());
    ASSERT_TRUE(hands.swipeOverTo(c.card));

    if (!c.segments.empty()) {
        auto* row = hands.shownAs<CurrencyView>(QStringLiteral("CurrencyView"));
        ASSERT_NE(row, nullptr) << "no currency row on the home page";
        ASSERT_TRUE(row->canSelectRow()) << "the buyer can open the choice only for a changeable conversion";
        hands.tap(row);
        const bool ordered = row->viewModel()->hasOrderOrAuthorizeIntent();
        ASSERT_TRUE(BuyerHands::waitForPage(ordered ? "SeventyTwoHourConversionPage" : "CurrencyConversionPage"));
        ui::SegmentedControl* picker = choicePicker(hands);
        ASSERT_NE(picker, nullptr);
        for (int segment : c.segments) {
            hands.tap(picker, picker->segmentRect(segment).center());
            EXPECT_EQ(picker->selectedSegmentIndex(), segment);
        }
        // Back to the home page: the order's page by its continue button, the other by the back action.
        if (ordered)
            hands.tap(hands.shown(QStringLiteral("seventyTwoContinueButton")));
        else
            hands.tap(hands.shown(QStringLiteral("BackAction")));
        ASSERT_TRUE(BuyerHands::waitForPage("HomePage"));
        // The row shows the segment last tapped.
        EXPECT_EQ(shownOnTheRow(hands), c.segments.back() == 0 ? "MOLVAN" : "VENDOR");
    }
    const std::optional<std::string> shown = shownOnTheRow(hands);
    if (!shown) {
        EXPECT_EQ(hands.shown(QStringLiteral("CurrencyView")), nullptr);
    }

    // One payload request and one approval that carries the conversion: no separate conversion request.
    const auto variables = payOnce(run);
    const std::optional<std::string> sent = variables.contains("conversionType")
        ? std::optional(variables["conversionType"].get<std::string>())
        : std::nullopt;
    EXPECT_EQ(sent, shown);
    EXPECT_EQ(sent, c.sent);
}

// The currency row, the choice page with each segment and the order's page, light and dark, as the
// buyer reaches them on the sheet.
class CurrencyScreens : public LightAndDark {};
MOLVAN_LIGHT_AND_DARK(CurrencyScreens);

TEST_P(CurrencyScreens, TheRowAndTheChoicePagesOnTheSheet)
{
    for (const char* fixture : {"currency-cards", "currency-order"}) {
        SCOPED_TRACE(fixture);
        const bool ordered = std::string(fixture) == "currency-order";
        CheckoutRun run;
        ASSERT_TRUE(startAtHome(run, fixture));
        BuyerHands hands(run.window());
        auto* row = hands.shownAs<CurrencyView>(QStringLiteral("CurrencyView"));
        ASSERT_NE(row, nullptr);
        QLabel* title = row->titleLabel();
        EXPECT_GE(title->height(), title->wordWrap() ? title->heightForWidth(title->width()) : title->sizeHint().height());
        test::saveScreenshot(run.window(), shot(ordered ? "home-currency-row-order" : "home-currency-row"));
        hands.tap(row);
        ASSERT_TRUE(BuyerHands::waitForPage(ordered ? "SeventyTwoHourConversionPage" : "CurrencyConversionPage"));
        ui::SegmentedControl* picker = choicePicker(hands);
        ASSERT_NE(picker, nullptr);
        test::saveScreenshot(run.window(), shot(ordered ? "sheet-currency-72h-service" : "sheet-currency-options-service"));
        hands.tap(picker, picker->segmentRect(1).center());
        BuyerHands::settle();
        test::saveScreenshot(run.window(), shot(ordered ? "sheet-currency-72h-issuer" : "sheet-currency-options-issuer"));
        run.cancel();
        ASSERT_TRUE(run.waitForOutcome());
        EXPECT_EQ(run.host.approvals.size(), 0u);
    }
}

} // namespace
} // namespace molvan::e2e
