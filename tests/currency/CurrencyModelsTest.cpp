// The currency row's model and the shared reading of a card's conversion: what is shown, and that the
// approval carries exactly the conversion shown.
#include "CurrencyFixture.h"

#include "support/AnalyticsRecorder.h"
#include "ui/currency/CurrencyChoice.h"
#include "ui/currency/CurrencyOptionView.h"
#include "ui/currency/CurrencyOptionVM.h"
#include "ui/currency/CurrencyVM.h"
#include "ui/currency/CurrencyView.h"
#include "ui/currency/SeventyTwoHourConversionView.h"
#include "platform/ui/ImageView.h"
#include "ui/foundation/L10n.h"

using namespace molvan;
using namespace molvan::test;

namespace {

struct SpreadCase {
    const char* name;
    const char* conversion; // the JSON of one offer
    const char* shown;
};

void PrintTo(const SpreadCase& c, std::ostream* os) { *os << c.name; }

class SpreadGuard : public ::testing::TestWithParam<SpreadCase> {};

INSTANTIATE_TEST_SUITE_P(Spreads, SpreadGuard,
    ::testing::Values(SpreadCase{"plain", R"({"from": {"currencyCode": "USD"}, "to": {"currencyCode": "EUR"}, "spread": "1.5 %"})", "1.5 %"},
        SpreadCase{"undefined", R"({"from": {"currencyCode": "USD"}, "to": {"currencyCode": "EUR"}, "spread": "undefined"})", "---"},
        SpreadCase{"containsUndefined", R"({"from": {"currencyCode": "USD"}, "to": {"currencyCode": "EUR"}, "spread": "rate undefined"})", "---"},
        SpreadCase{"missing", R"({"from": {"currencyCode": "USD"}, "to": {"currencyCode": "EUR"}})", "---"},
        SpreadCase{"dashes", R"({"from": {"currencyCode": "USD"}, "to": {"currencyCode": "EUR"}, "spread": "---"})", "---"},
        SpreadCase{"empty", R"({"from": {"currencyCode": "USD"}, "to": {"currencyCode": "EUR"}, "spread": ""})", "---"},
        SpreadCase{"noFrom", R"({"to": {"currencyCode": "EUR"}, "spread": "2%"})", "---"},
        SpreadCase{"emptyTo", R"({"from": {"currencyCode": "USD"}, "to": {}, "spread": "2%"})", "---"},
        SpreadCase{"placeholderIsText", R"({"from": {"currencyCode": "USD"}, "to": {"currencyCode": "EUR"}, "spread": "2% %@ %1$@"})", "2% %@ %1$@"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(SpreadGuard, ShowsTheSpreadOnlyWhenItCanBeShown)
{
    auto conversion = json::Document::decode<CurrencyConversion>(std::string(GetParam().conversion));
    ASSERT_TRUE(conversion) << conversion.error()->description();
    EXPECT_EQ(currency::spreadText(*conversion), QString::fromUtf8(GetParam().shown));
    // Outside text filling our format is never read as a format itself.
    EXPECT_EQ(currency::formatted(QStringLiteral("Rate: %@"), currency::spreadText(*conversion)),
        QStringLiteral("Rate: ") + QString::fromUtf8(GetParam().shown));
}

class CurrencyRowModel : public CurrencyFixture {};

TEST_F(CurrencyRowModel, BeforeAnyEventItShowsDashesAndTheServicesConversion)
{
    auto row = CurrencyView::create();
    const auto& model = *row->viewModel();
    EXPECT_TRUE(model.useMolvan());
    EXPECT_EQ(model.spreadString(), "---");
    EXPECT_EQ(model.convertedAmount(), "---");
    EXPECT_EQ(model.unconvertedAmount(), "---");
    EXPECT_TRUE(row->isVisible());
    EXPECT_FALSE(row->canSelectRow());
    EXPECT_EQ(recorded(), ""); // nothing written before a card is selected
}

struct CardCase {
    const char* name;
    const char* fixture;
    std::size_t card;
    bool visible;
    bool useMolvan;
    bool changeable;
    const char* amountText; // "" when hidden
    const char* sent;       // what the approval carries
    bool orderOrAuthorize;
};

void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class CardSelection : public CurrencyFixture, public ::testing::WithParamInterface<CardCase> {};

INSTANTIATE_TEST_SUITE_P(Cards, CardSelection,
    ::testing::Values(CardCase{"visaService", "currency-cards", 0, true, true, true, "2.94%", "MOLVAN", false},
        CardCase{"mastercardIssuer", "currency-cards", 1, true, false, true, "Total before converting €25.00 EUR", "VENDOR", false},
        CardCase{"discoverLocked", "currency-cards", 2, true, true, false, "2.94%", "MOLVAN", false},
        CardCase{"orderIssuer", "currency-order", 1, true, false, true, "Total before converting €25.00 EUR", "VENDOR", true},
        CardCase{"authorizeService", "currency-authorize", 0, true, true, true, "2.94%", "MOLVAN", true},
        CardCase{"noConversion", "currency-authorize", 1, false, true, false, "", "", false},
        CardCase{"noRatesAtAll", "currency-bad-input", 0, true, true, true, "---", "MOLVAN", false},
        CardCase{"dashesAndEmptyCodes", "currency-bad-input", 1, true, false, true, "Total before converting €25.00 EUR", "VENDOR", false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(CardSelection, TheRowShowsTheCardsConversionAndTheApprovalCarriesIt)
{
    const CardCase& c = GetParam();
    auto row = CurrencyView::create();
    firePayload(c.fixture);
    select(c.card);
    const auto& model = *row->viewModel();
    EXPECT_EQ(row->isVisible(), c.visible);
    EXPECT_EQ(model.hasOrderOrAuthorizeIntent(), c.orderOrAuthorize);
    EXPECT_EQ(row->canSelectRow(), c.changeable);
    EXPECT_EQ(row->detailChevron()->isHidden(), !c.changeable);
    EXPECT_EQ(row->conversionButton()->isHidden(), !c.changeable);
    EXPECT_EQ(recorded(), c.sent);
    if (!c.visible)
        return;
    EXPECT_EQ(model.useMolvan(), c.useMolvan);
    EXPECT_EQ(row->amountLabel()->text(), QString::fromUtf8(c.amountText));
    EXPECT_EQ(row->titleLabel()->text(),
        L10n(c.useMolvan ? QStringLiteral("CONVERSION_MOLVAN_CONVERSION_RATE_NO_PARAM") : QStringLiteral("CONVERT_WITH_CARD_ISSUER")).text());
    // The payment line takes no room for the card issuer's conversion.
    EXPECT_EQ(row->paymentLabel()->text().isEmpty(), !c.useMolvan);
    // Every currency view, however late it is made, shows the conversion that is sent.
    auto page = CurrencyOptionView::create();
    auto protectedPage = SeventyTwoHourConversionView::create();
    EXPECT_EQ(page->viewModel()->useMolvan(), c.useMolvan);
    EXPECT_EQ(protectedPage->useMolvan(), c.useMolvan);
}

TEST_F(CurrencyRowModel, ACardWithoutConversionHidesTheRowAndSendsNoneUntilOneWithAConversion)
{
    auto row = CurrencyView::create();
    firePayload("currency-authorize");
    select(0);
    ASSERT_EQ(recorded(), "MOLVAN");
    const QString spread = row->viewModel()->spreadString();
    select(1);
    EXPECT_FALSE(row->isVisible());
    EXPECT_EQ(recorded(), "");
    EXPECT_EQ(row->viewModel()->spreadString(), spread); // the texts stay as they were
    select(0);
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(recorded(), "MOLVAN");
    // The authorisation's cards, with a conversion or without, are an authorisation's.
    EXPECT_TRUE(row->viewModel()->hasOrderOrAuthorizeIntent());
}

// The row leads to the page of the cart and card it shows now, whatever came before: an order's or an
// authorisation's to the seventy-two-hour page, a sale's to the plain choice.
TEST_F(CurrencyRowModel, TheRowLeadsToThePageOfTheCartAndCardItShowsNow)
{
    struct Step {
        const char* fixture; // a payload, or null
        int card;            // then the card selected, or -1
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool orderOrAuthorize;
    };
    const Case cases[] = {
        {"a sale card after an order card", {{"currency-order", 1}, {"currency-cards", 0}}, false},
        {"a sale payload after an order card", {{"currency-order", 1}, {"currency-cards", -1}}, false},
        {"a sale payload after an authorisation's card", {{"currency-authorize", 0}, {"currency-cards", -1}}, false},
        {"an order card after a sale card", {{"currency-cards", 0}, {"currency-order", 1}}, true},
        {"an authorisation's payload and card after a sale card", {{"currency-cards", 0}, {"currency-authorize", 0}}, true},
        {"an authorisation's payload after a sale card, before its card", {{"currency-cards", 0}, {"currency-authorize", -1}}, false},
        {"an order card", {{"currency-order", 1}}, true},
        // The carousel selects a card of a new payload as it hears the payload, before the row does.
        {"an order's payload heard after one of its cards", {{"currency-order", 1}, {"currency-order", -1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events::resetForConfiguration();
        State::shared()->reset();
        auto row = CurrencyView::create();
        for (const Step& step : c.steps) {
            firePayload(step.fixture);
            if (step.card >= 0)
                select(std::size_t(step.card));
        }
        EXPECT_EQ(row->viewModel()->hasOrderOrAuthorizeIntent(), c.orderOrAuthorize);
        EXPECT_EQ(row->pageToOpen(), c.orderOrAuthorize ? "SeventyTwoHourConversionPage" : "CurrencyConversionPage");
    }
}

TEST_F(CurrencyRowModel, TheBuyersChoiceIsRecordedAndACardSelectionTakesTheCardsConversionAgain)
{
    auto row = CurrencyView::create();
    firePayload("currency-cards");
    select(0);
    Events::fire(EventTypeData::uiCurrencyConversionChanged{.value = false});
    EXPECT_FALSE(row->viewModel()->useMolvan());
    EXPECT_EQ(recorded(), "VENDOR");
    EXPECT_EQ(row->amountLabel()->text(), "Total before converting €25.00 EUR");
    // The card's own conversion is shown and sent again, even though the flag does not change.
    select(1);
    EXPECT_EQ(recorded(), "VENDOR");
    select(0);
    EXPECT_TRUE(row->viewModel()->useMolvan());
    EXPECT_EQ(recorded(), "MOLVAN");
}

TEST_F(CurrencyRowModel, AFreshPayloadShowsWhatTheSelectionsTookFromIt)
{
    auto row = CurrencyView::create();
    auto page = CurrencyOptionView::create();
    auto protectedPage = SeventyTwoHourConversionView::create();
    firePayload("currency-cards");
    select(0);
    Events::fire(EventTypeData::uiCurrencyConversionChanged{.value = false});
    ASSERT_EQ(recorded(), "VENDOR");
    // A new payload resets the selections to its selected plan's conversion; every view follows.
    firePayload("currency-cards");
    EXPECT_EQ(recorded(), "MOLVAN");
    EXPECT_TRUE(row->viewModel()->useMolvan());
    EXPECT_TRUE(page->viewModel()->useMolvan());
    EXPECT_TRUE(protectedPage->useMolvan());
}

TEST_F(CurrencyRowModel, ViewsMadeAfterTheChoiceReplayWithoutOverwritingIt)
{
    {
        auto row = CurrencyView::create();
        firePayload("currency-cards");
        select(1);                                                              // issuer's conversion
        Events::fire(EventTypeData::uiCurrencyConversionChanged{.value = true}); // then the service's
        ASSERT_EQ(recorded(), "MOLVAN");
    }
    // Replayed in listener order (payload, choice, card), an older event must not win over the newest.
    auto row = CurrencyView::create();
    auto page = CurrencyOptionView::create();
    auto protectedPage = SeventyTwoHourConversionView::create();
    EXPECT_EQ(recorded(), "MOLVAN");
    EXPECT_TRUE(row->viewModel()->useMolvan());
    EXPECT_TRUE(page->viewModel()->useMolvan());
    EXPECT_TRUE(protectedPage->useMolvan());
}

TEST_F(CurrencyRowModel, ImpressionsFollowTheCardAndTheChoice)
{
    auto row = CurrencyView::create();
    firePayload("currency-bad-input");
    AnalyticsRecorder recorder;
    select(0); // changeable, but no rate
    EXPECT_EQ(recorder.named("currency_options_shown").size(), 1u);
    EXPECT_EQ(recorder.named("currency_conversion_view_shown").size(), 1u);
    Events::fire(EventTypeData::uiCurrencyConversionChanged{.value = false});
    EXPECT_TRUE(recorder.named("updated_conversionrate_and_amount_paid_shown").empty()); // no rate held
    select(1);
    Events::fire(EventTypeData::uiCurrencyConversionChanged{.value = true});
    const auto updated = recorder.named("updated_conversionrate_and_amount_paid_shown");
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].info, "convertedRate: 1.0924 convAmount: $27.31");
}

} // namespace
