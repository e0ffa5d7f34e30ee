// The currency pages and the rate notice on screen: real taps on an offscreen 390-point window, the
// state of the widgets afterwards, the page each tap opens, and the conversion the approval would carry.
#include "CurrencyFixture.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/View.h"
#include "support/AnalyticsRecorder.h"
#include "support/BusSpy.h"
#include "support/Pump.h"
#include "support/Screenshots.h"
#include "ui/currency/CurrencyOptionView.h"
#include "ui/currency/CurrencyOptionVM.h"
#include "ui/currency/CurrencyVM.h"
#include "ui/currency/CurrencyView.h"
#include "ui/currency/RateChangePolicyHeaderView.h"
#include "ui/currency/RateChangePolicyView.h"
#include "ui/currency/RateChangeView.h"
#include "ui/currency/SeventyTwoHourConversionHeaderView.h"
#include "ui/currency/SeventyTwoHourConversionView.h"
#include "ui/currency/SpacedTextLabel.h"
#include "ui/foundation/L10n.h"
#include "ui/paysheet/PaysheetPage.h"

#include <QTest>
#include <QVBoxLayout>

using namespace molvan;
using namespace molvan::test;

namespace {

// Pages under the ids the currency views present, so a tap's destination can be read back.
#define MOLVAN_TEST_PAGE(Name)                                                                                   \
    class Name final : public PaysheetPage {                                                                     \
    public:                                                                                                      \
        MOLVAN_STATIC_IDENTIFIABLE(Name)                                                                         \
    };
MOLVAN_TEST_PAGE(HomePage)
MOLVAN_TEST_PAGE(CurrencyConversionPage)
MOLVAN_TEST_PAGE(SeventyTwoHourConversionPage)
MOLVAN_TEST_PAGE(RateProtectionInfoPage)

// A phone-sized window holding content views one under another at their desired heights, in the
// sheet's panel colour.
class Screen final : public QWidget {
public:
    explicit Screen(std::initializer_list<ContentView*> views = {})
    {
        setObjectName("CurrencyScreen");
        resize(390, 844);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Appearance::current() == InterfaceStyle::dark ? darkPanelColor() : QColor(Qt::white));
        setPalette(p);
        for (ContentView* view : views)
            add(*view);
    }
    ~Screen() override { ui::detachSharedSubviews(this); }
    void add(ContentView& view)
    {
        ui::addSubview(this, view.contentView());
        m_views.push_back(&view);
        relayout();
        show();
    }
    void relayout()
    {
        double y = 24;
        for (ContentView* view : m_views) {
            const double h = view->isVisible() ? view->desiredHeight() : 0;
            ui::setFrame(view->contentView(), {16, y, 358, h});
            y += h + 8;
        }
    }
    // Laid out for what the views show now, painted, and saved for people to look at.
    void shoot(const QString& name)
    {
        relayout();
        pumpEvents();
        saveScreenshot(this, name);
    }

private:
    std::vector<ContentView*> m_views;
};

void tapSegment(ui::SegmentedControl* picker, int index)
{
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(index).center());
}

class CurrencyViews : public CurrencyFixture {
protected:
    void SetUp() override
    {
        CurrencyFixture::SetUp();
        for (auto page : {PaysheetPagePtr(std::make_shared<HomePage>()), PaysheetPagePtr(std::make_shared<CurrencyConversionPage>()),
                 PaysheetPagePtr(std::make_shared<SeventyTwoHourConversionPage>()),
                 PaysheetPagePtr(std::make_shared<RateProtectionInfoPage>())})
            Paysheet::shared().addPage(page);
    }
    static QString currentPage() { return Paysheet::shared().currentPage()->id(); }
    // The checkout of `fixture` with its card at `card` selected, as the screen then lays it out.
    void load(Screen& screen, const std::string& fixture, std::size_t card)
    {
        firePayload(fixture);
        select(card);
        screen.relayout();
    }
};

TEST_F(CurrencyViews, TheOptionPageSwitchesBetweenItsSegmentsByTapsAndTheRowAndApprovalFollow)
{
    auto row = CurrencyView::create();
    auto page = CurrencyOptionView::create();
    Screen screen{row.get(), page.get()};
    load(screen, "currency-cards", 0);
    auto* picker = page->currencyPicker();
    ASSERT_EQ(picker->numberOfSegments(), 2);
    EXPECT_EQ(picker->titleForSegment(0), "USD");
    EXPECT_EQ(picker->titleForSegment(1), "EUR");
    EXPECT_EQ(picker->selectedSegmentIndex(), 0);
    EXPECT_EQ(page->amountLabel()->text(), "$27.31");
    EXPECT_EQ(page->conversionLabel()->text(), "Molvan conversion rate: 2.94%");

    BusSpy spy({EventType::uiCurrencyConversionChanged});
    AnalyticsRecorder recorder;
    tapSegment(picker, 1);
    ASSERT_EQ(spy.all<EventTypeData::uiCurrencyConversionChanged>().size(), 1u);
    EXPECT_FALSE(spy.all<EventTypeData::uiCurrencyConversionChanged>()[0].value);
    EXPECT_EQ(picker->selectedSegmentIndex(), 1);
    EXPECT_EQ(page->titleLabel()->text(), L10n("CONVERSION_TOTAL_BEFORE_CARD_ISSUER_CONVERSION").text());
    EXPECT_EQ(page->amountLabel()->text(), "€25.00");
    EXPECT_TRUE(page->conversionLabel()->text().isEmpty());
    EXPECT_EQ(row->titleLabel()->text(), L10n("CONVERT_WITH_CARD_ISSUER").text());
    EXPECT_EQ(recorded(), "VENDOR");
    const auto clicks = recorder.named("currency_option_tapped");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].info, "EUR");
    // The page is shorter by the conversion line it no longer shows.
    const double vendorHeight = page->desiredHeight();

    tapSegment(picker, 0);
    EXPECT_EQ(picker->selectedSegmentIndex(), 0);
    EXPECT_TRUE(spy.all<EventTypeData::uiCurrencyConversionChanged>().back().value);
    EXPECT_EQ(recorded(), "MOLVAN");
    EXPECT_GT(page->desiredHeight(), vendorHeight);
    // Tapping the segment already selected is no choice.
    tapSegment(picker, 0);
    EXPECT_EQ(spy.all<EventTypeData::uiCurrencyConversionChanged>().size(), 2u);

    // Another card: the page shows that card's conversion, the one the row records.
    select(1);
    EXPECT_EQ(picker->selectedSegmentIndex(), 1);
    EXPECT_EQ(recorded(), "VENDOR");
}

TEST_F(CurrencyViews, TheRowOpensTheOrdinaryPageForASaleAndTheProtectedPageForAnOrder)
{
    struct Case {
        const char* fixture;
        std::size_t card;
        const char* page;
    };
    for (const Case& c : {Case{"currency-cards", 0, "CurrencyConversionPage"}, Case{"currency-order", 0, "SeventyTwoHourConversionPage"},
             Case{"currency-authorize", 0, "SeventyTwoHourConversionPage"}}) {
        SCOPED_TRACE(c.fixture);
        Paysheet::presentPage("HomePage");
        auto row = CurrencyView::create();
        Screen screen{row.get()};
        load(screen, c.fixture, c.card);
        BusSpy bubble({EventType::setNewProfileImage});
        QTest::mouseClick(row->conversionButton(), Qt::LeftButton);
        EXPECT_EQ(currentPage(), c.page);
        EXPECT_TRUE(bubble.empty()); // the button leaves the header picture alone
        Paysheet::presentPage("HomePage");
        row->didSelectRow(); // the sheet's container calls this for a tap on the row
        EXPECT_EQ(currentPage(), c.page);
        EXPECT_EQ(bubble.count(EventType::setNewProfileImage), 1u);
    }
}

TEST_F(CurrencyViews, ALockedConversionGivesARowThatCannotBeTapped)
{
    auto row = CurrencyView::create();
    Screen screen{row.get()};
    firePayload("currency-cards");
    select(2);
    Paysheet::presentPage("HomePage");
    EXPECT_FALSE(row->canSelectRow());
    EXPECT_TRUE(row->conversionButton()->isHidden());
    row->conversionButtonAction();
    EXPECT_EQ(currentPage(), "HomePage");
    // Without the button, the row asks for no room for it.
    const double locked = row->desiredHeight();
    select(0);
    EXPECT_GT(row->desiredHeight(), locked);
}

TEST_F(CurrencyViews, TheProtectedPageShowsBothLayoutsAndContinuesHome)
{
    auto view = SeventyTwoHourConversionView::create();
    Screen screen{view.get()};
    // Before any data: two empty codes (shown as words), segment 0, the provider layout.
    EXPECT_EQ(view->currencyPicker()->selectedSegmentIndex(), 0);
    EXPECT_EQ(view->currencyPicker()->titleForSegment(0), L10n("CONVERSION_YOUR_CURRENCY").text());
    load(screen, "currency-order", 0);
    EXPECT_EQ(view->amountLabel()->text(), "$27.31");
    EXPECT_EQ(view->conversionLabel()->text(), "Conversion rate: 2.94%");
    EXPECT_FALSE(view->smallPrintLabel()->isHidden());
    EXPECT_FALSE(view->seventyTwoHourLabel()->isHidden());
    EXPECT_TRUE(view->seeMoreLabel()->isHidden());
    EXPECT_EQ(view->continueButton()->text(), "USD");
    const double providerHeight = view->desiredHeight();

    BusSpy spy({EventType::uiCurrencyConversionChanged});
    tapSegment(view->currencyPicker(), 1);
    ASSERT_EQ(spy.count(EventType::uiCurrencyConversionChanged), 1u);
    EXPECT_EQ(view->currencyPicker()->selectedSegmentIndex(), 1);
    EXPECT_EQ(view->amountLabel()->text(), "€25.00");
    EXPECT_EQ(view->conversionLabel()->text(), L10n("COVERSION_CONVERT_WITH_CARD_ISSUER_PROMT").text());
    EXPECT_TRUE(view->smallPrintLabel()->isHidden());
    EXPECT_TRUE(view->seventyTwoHourLabel()->isHidden());
    EXPECT_EQ(view->continueButton()->text(), "EUR");
    EXPECT_EQ(recorded(), "VENDOR");
    // Hidden lines still count: the same texts give the same height in both layouts.
    EXPECT_GE(view->desiredHeight(), providerHeight - 1);

    // The choice made on the other page reaches this one too.
    Events::fire(EventTypeData::uiCurrencyConversionChanged{.value = true});
    EXPECT_EQ(view->currencyPicker()->selectedSegmentIndex(), 0);

    Paysheet::presentPage("SeventyTwoHourConversionPage");
    QTest::mouseClick(view->continueButton(), Qt::LeftButton);
    EXPECT_EQ(currentPage(), "HomePage");
    EXPECT_EQ(recorded(), "MOLVAN");
}

TEST_F(CurrencyViews, TheProtectedPageChangedOffScreenIsLaidOutWhenShown)
{
    // One page is given its texts on screen; the other gets its place and its texts in a window not
    // shown yet, and is shown after: it is laid out as the first, though its size never changes on screen.
    auto onScreen = SeventyTwoHourConversionView::create();
    auto offScreen = SeventyTwoHourConversionView::create();
    QWidget shown;
    QWidget later;
    for (QWidget* window : {&shown, &later})
        window->resize(390, 844);
    ui::addSubview(&shown, onScreen.get());
    ui::addSubview(&later, offScreen.get());
    for (auto* view : {onScreen.get(), offScreen.get()})
        ui::setFrame(view, {16, 24, 358, 700});
    shown.show();
    firePayload("currency-order");
    select(0);
    EXPECT_EQ(offScreen->amountLabel()->text(), "$27.31");
    later.show();
    for (auto part : {&SeventyTwoHourConversionView::amountLabel, &SeventyTwoHourConversionView::conversionLabel,
             &SeventyTwoHourConversionView::smallPrintLabel, &SeventyTwoHourConversionView::seventyTwoHourLabel})
        EXPECT_EQ(ui::frame(((*offScreen).*part)()), ui::frame(((*onScreen).*part)()));
    EXPECT_EQ(ui::frame(offScreen->continueButton()), ui::frame(onScreen->continueButton()));
    EXPECT_GT(ui::frame(offScreen->amountLabel()).width(), 0);
    EXPECT_EQ(offScreen->continueButton()->text(), onScreen->continueButton()->text());
    for (QWidget* window : {&shown, &later})
        ui::detachSharedSubviews(window);
}

struct NoticeCase {
    const char* name;
    const char* fixture;
    std::size_t card;
    bool shown;
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class RateNotice : public CurrencyViews, public ::testing::WithParamInterface<NoticeCase> {};

INSTANTIATE_TEST_SUITE_P(Cards, RateNotice,
    ::testing::Values(NoticeCase{"orderChangeable", "currency-order", 0, true}, NoticeCase{"orderIssuerChangeable", "currency-order", 1, true},
        NoticeCase{"orderLocked", "currency-order", 2, false}, NoticeCase{"authorizeChangeable", "currency-authorize", 0, true},
        NoticeCase{"authorizeNoConversion", "currency-authorize", 1, false}, NoticeCase{"saleChangeable", "currency-cards", 0, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(RateNotice, ShowsForAChangeableConversionOfAnOrderOrAuthorisationAndOpensThePolicy)
{
    const NoticeCase& c = GetParam();
    auto notice = RateChangeView::create();
    Screen screen{notice.get()};
    load(screen, c.fixture, c.card);
    EXPECT_EQ(notice->desiredHeight(), c.shown ? 38.0 : 0.0);
    if (!c.shown)
        return;
    EXPECT_EQ(notice->titleLabel()->text(), L10n("COMPLIANCE_CONVERSION_RATE_COULD_CHANGE").text());
    EXPECT_FALSE(notice->iconImageView()->image().isNull());
    // Shown again after collapsing: still one set of parts.
    const auto parts = ui::subviews(notice.get()).size();
    Events::fire(EventTypeData::FISelected{.index = 9, .model = nullptr});
    EXPECT_EQ(notice->desiredHeight(), 0.0);
    select(c.card);
    EXPECT_EQ(ui::subviews(notice.get()).size(), parts);
    screen.relayout();
    Paysheet::presentPage("HomePage");
    AnalyticsRecorder recorder;
    QTest::mouseClick(notice->learnMoreButton(), Qt::LeftButton);
    EXPECT_EQ(currentPage(), "RateProtectionInfoPage");
    EXPECT_TRUE(recorder.entries().empty());
}

TEST_F(CurrencyViews, ThePolicyPageAndTheHeadersKeepOneTitle)
{
    auto policy = RateChangePolicyView::create();
    EXPECT_EQ(policy->subHeaderLabel()->text(), L10n("COMPLIANCE_RATE_PROTECTION_QUESTION").text());
    // Both texts at the page's width less its 16-point sides (on the 390-point window), the description
    // with the line spacing it is drawn with: measured any other way, its last lines are cut.
    const double width = 390 - 32;
    auto* description = qobject_cast<SpacedTextLabel*>(policy->descriptionLabel());
    ASSERT_NE(description, nullptr);
    EXPECT_DOUBLE_EQ(policy->desiredHeight(),
        52 + requiredHeight(policy->subHeaderLabel(), QRectF(0, 0, width, 0)) + description->spacedHeight(width));
    EXPECT_GT(description->spacedHeight(width), requiredHeight(description, QRectF(0, 0, width, 0)));
    auto rateHeader = RateChangePolicyHeaderView::create();
    auto protectedHeader = SeventyTwoHourConversionHeaderView::create();
    QWidget host;
    const RateProtectionInfoPage page;
    for (int layout = 0; layout < 3; ++layout) {
        (void)rateHeader->contentConstraints(&host, page);
        (void)protectedHeader->contentConstraints(&host, page);
    }
    EXPECT_EQ(host.findChildren<QLabel*>("headerTitle").size(), 2);
    EXPECT_EQ(rateHeader->titleLabel()->text(), L10n("COMPLIANCE_RATE_PROTECTION_INFO").text());
    EXPECT_EQ(protectedHeader->titleLabel()->text(), L10n("CONVERSION_CURRENCY_FOR_THIS_PURCHASE_TITLE").text());
    EXPECT_EQ(rateHeader->desiredHeight(), 17);
    EXPECT_EQ(protectedHeader->desiredHeight(), 17);
}

struct BadCase {
    const char* name;
    std::size_t card;
    const char* buyerTitle; // the picker's first segment
    const char* conversionLine;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadConversion : public CurrencyViews, public ::testing::WithParamInterface<BadCase> {};

INSTANTIATE_TEST_SUITE_P(Offers, BadConversion,
    ::testing::Values(BadCase{"noRates", 0, "USD", "Molvan conversion rate: ---"},
        BadCase{"dashesAndEmptyCodes", 1, "Your currency", "Molvan conversion rate: ---"},
        BadCase{"longCodesUndefinedSpread", 2, "USDOLLARS-OF-THE-UNITED-STATES", "Molvan conversion rate: ---"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(BadConversion, FallsBackToClearTextsAndStillSendsWhatItShows)
{
    const BadCase& c = GetParam();
    auto row = CurrencyView::create();
    auto page = CurrencyOptionView::create();
    auto protectedPage = SeventyTwoHourConversionView::create();
    Screen screen{row.get(), page.get()};
    load(screen, "currency-bad-input", c.card);
    // Pick the service's conversion on the page, whatever the card offered.
    if (page->currencyPicker()->selectedSegmentIndex() != 0)
        tapSegment(page->currencyPicker(), 0);
    EXPECT_EQ(page->currencyPicker()->titleForSegment(0), QString::fromUtf8(c.buyerTitle));
    EXPECT_FALSE(page->currencyPicker()->titleForSegment(1).isEmpty());
    EXPECT_EQ(page->conversionLabel()->text(), QString::fromUtf8(c.conversionLine));
    EXPECT_FALSE(page->amountLabel()->text().isEmpty());
    EXPECT_FALSE(protectedPage->continueButton()->text().isEmpty());
    EXPECT_EQ(recorded(), "MOLVAN");
    EXPECT_TRUE(row->viewModel()->useMolvan());
    EXPECT_TRUE(protectedPage->useMolvan());
    tapSegment(page->currencyPicker(), 1);
    EXPECT_EQ(recorded(), "VENDOR");
    EXPECT_FALSE(row->viewModel()->useMolvan());
    EXPECT_FALSE(protectedPage->useMolvan());
}

TEST_F(CurrencyViews, ScreenshotsInLightAndDark)
{
    for (auto style : {InterfaceStyle::light, InterfaceStyle::dark}) {
        Appearance::set(style);
        const QString suffix = style == InterfaceStyle::light ? "-light" : "-dark";
        Events::resetForConfiguration();
        State::shared()->reset();
        auto row = CurrencyView::create();
        auto notice = RateChangeView::create();
        auto page = CurrencyOptionView::create();
        Screen home{row.get(), notice.get()};
        load(home, "currency-order", 0);
        home.shoot("currency-row" + suffix);

        Screen options{page.get()};
        options.shoot("currency-options-service" + suffix);
        tapSegment(page->currencyPicker(), 1);
        options.shoot("currency-options-issuer" + suffix);

        auto protectedView = SeventyTwoHourConversionView::create();
        Screen protectedScreen{protectedView.get()};
        tapSegment(protectedView->currencyPicker(), 0);
        protectedScreen.shoot("currency-72h-service" + suffix);
        tapSegment(protectedView->currencyPicker(), 1);
        protectedScreen.shoot("currency-72h-issuer" + suffix);

        auto policy = RateChangePolicyView::create();
        Screen policyScreen{policy.get()};
        policyScreen.shoot("currency-rate-policy" + suffix);
    }
}

} // namespace
