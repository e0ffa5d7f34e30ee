// Currency conversion against the sandbox: for each card and each choice, the conversion the sheet
// shows is the conversion type the sandbox records on the approve request. The buyer's choice is made
// by taps on the currency pages on an offscreen phone-sized window; the card is selected as the
// carousel selects it, through the bus.
#include "CheckoutRun.h"
#include "support/BusSpy.h"
#include "support/Pump.h"

#include "models/payload/UserCheckoutResult.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/View.h"
#include "ui/currency/CurrencyOptionView.h"
#include "ui/currency/CurrencyOptionVM.h"
#include "ui/currency/CurrencyVM.h"
#include "ui/currency/CurrencyView.h"
#include "ui/currency/SeventyTwoHourConversionView.h"
#include "ui/funding/FIModel.h"

#include <QTest>

#include <gtest/gtest.h>

namespace molvan::e2e {
namespace {

enum class Choice { keep, service, issuer };

struct ConversionCase {
    const char* name;
    const char* fixture;
    std::size_t card;
    Choice choice;
    std::optional<std::string> sent; // the conversion type on the approve request, none when absent
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class ConversionOnTheApproval : public ::testing::TestWithParam<ConversionCase> {};

INSTANTIATE_TEST_SUITE_P(CardsAndChoices, ConversionOnTheApproval,
    ::testing::Values(ConversionCase{"visaKept", "currency-cards", 0, Choice::keep, "MOLVAN"},
        ConversionCase{"visaToIssuer", "currency-cards", 0, Choice::issuer, "VENDOR"},
        ConversionCase{"mastercardKept", "currency-cards", 1, Choice::keep, "VENDOR"},
        ConversionCase{"mastercardToService", "currency-cards", 1, Choice::service, "MOLVAN"},
        ConversionCase{"discoverLocked", "currency-cards", 2, Choice::keep, "MOLVAN"},
        ConversionCase{"orderVisaToIssuer", "currency-order", 0, Choice::issuer, "VENDOR"},
        ConversionCase{"orderMastercardToService", "currency-order", 1, Choice::service, "MOLVAN"},
        ConversionCase{"authorizeMastercardKept", "currency-authorize", 0, Choice::keep, "MOLVAN"},
        ConversionCase{"authorizeCardWithoutConversion", "currency-authorize", 1, Choice::keep, std::nullopt},
        ConversionCase{"badNoRatesToIssuer", "currency-bad-input", 0, Choice::issuer, "VENDOR"},
        ConversionCase{"badEmptyCodesToService", "currency-bad-input", 1, Choice::service, "MOLVAN"},
        ConversionCase{"badLongCodesKept", "currency-bad-input", 2, Choice::keep, "MOLVAN"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A phone-sized window with the row and the page the row opens, at their desired heights.
class CurrencyScreen final : public QWidget {
public:
    CurrencyScreen()
    {
        resize(390, 844);
        show();
    }
    ~CurrencyScreen() override { ui::detachSharedSubviews(this); }
    void place(const std::vector<ContentView*>& views)
    {
        double y = 24;
        for (ContentView* view : views) {
            ui::addSubview(this, view->contentView());
            const double h = view->isVisible() ? view->desiredHeight() : 0;
            ui::setFrame(view->contentView(), {16, y, 358, h});
            y += h + 8;
        }
    }
};

std::shared_ptr<FIModel> carouselCard(const UserCheckoutResult& result, std::size_t index)
{
    const auto& session = result.data().checkoutSession();
    std::optional<CartIntent> intent = CartIntent::none;
    if (session.cart()) {
        if (auto parsed = rawValues(CartIntent{}).fromRaw(session.cart()->intent()))
            intent = *parsed;
    }
    return std::make_shared<FIModel>(QImage(), intent, false, true,
        std::make_shared<FundingOption>(session.fundingOptions().at(index)), ButtonStateKey::continue_);
}

TEST_P(ConversionOnTheApproval, TheSandboxRecordsTheConversionTheSheetShows)
{
    const ConversionCase& c = GetParam();
    CheckoutRun run;
    run.start(c.fixture);
    ASSERT_TRUE(run.waitForHome());

    // The views of the home page and the currency pages, made as the sheet makes them: after the payload.
    auto row = CurrencyView::create();
    auto page = CurrencyOptionView::create();
    auto protectedPage = SeventyTwoHourConversionView::create();
    test::BusSpy payload({EventType::gqlPayload}, EventPlayback::lastSuccessful);
    ASSERT_NE(payload.last<EventTypeData::gqlPayload>(), nullptr);
    const auto& result = payload.last<EventTypeData::gqlPayload>()->result;
    ASSERT_TRUE(result && *result);
    Events::fire(EventTypeData::FISelected{.index = int(c.card), .model = carouselCard(**result, c.card)});

    CurrencyScreen screen;
    const bool ordered = row->viewModel()->hasOrderOrAuthorizeIntent();
    ContentView& choicePage = ordered ? static_cast<ContentView&>(*protectedPage) : static_cast<ContentView&>(*page);
    screen.place({row.get(), &choicePage});
    auto* picker = ordered ? protectedPage->currencyPicker() : page->currencyPicker();
    if (c.choice != Choice::keep) {
        ASSERT_TRUE(row->canSelectRow()) << "the buyer can open the choice only for a changeable conversion";
        const int segment = c.choice == Choice::service ? 0 : 1;
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(segment).center());
        EXPECT_EQ(picker->selectedSegmentIndex(), segment);
    }
    // What the buyer sees: the row's conversion, and the same on the page.
    std::optional<std::string> shown;
    if (row->isVisible()) {
        shown = row->viewModel()->useMolvan() ? "MOLVAN" : "VENDOR";
        EXPECT_EQ(picker->selectedSegmentIndex(), row->viewModel()->useMolvan() ? 0 : 1);
    }

    run.continueOnHome();
    ASSERT_TRUE(run.waitForOutcome());
    ASSERT_EQ(run.host.approvals.size(), 1u);
    // One payload request and one approval that carries the conversion: no separate conversion request.
    EXPECT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION", "APPROVE_PAYMENT"}));
    const auto requests = run.requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto& variables = requests[1]["json"]["variables"];
    const std::optional<std::string> sent = variables.contains("conversionType")
        ? std::optional(variables["conversionType"].get<std::string>())
        : std::nullopt;
    EXPECT_EQ(sent, shown);
    EXPECT_EQ(sent, c.sent);
}

} // namespace
} // namespace molvan::e2e
