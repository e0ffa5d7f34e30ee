// The sheet's pages and its call-to-action button: what each page holds, the shared views, the states
// the button takes from pages and cards, and what a tap runs.
#include "events/Events.h"
#include "lifecycle/State.h"
#include "lifecycle/Transition.h"
#include "platform/ui/View.h"
#include "ui/details/Legalese.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/pages/PaysheetPages.h"
#include "ui/paysheet/BackAction.h"
#include "ui/foundation/Colors.h"
#include "ui/funding/AddAction.h"
#include "ui/funding/CTAButton.h"
#include "ui/funding/FIModel.h"
#include "ui/pages/HomePage.h"
#include "ui/paysheet/LoadingPage.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/pages/ProfilePage.h"
#include "config/WebRoute.h"

#include "support/AnalyticsRecorder.h"
#include "support/BusSpy.h"
#include "support/FakeUrlOpener.h"
#include "support/LogCapture.h"
#include "support/SheetEngine.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>

using namespace molvan;

namespace {

QStringList ids(const ContentViews& views)
{
    QStringList out;
    for (const auto& v : views)
        out << v->staticId();
    return out;
}

// A card as the carousel hands it out.
struct Card final : FIModelBase {
    explicit Card(ButtonStateKey key) : descriptor(key) {}
    ButtonStateKey descriptor;
    QImage image() const override { return {}; }
    bool preferred() const override { return false; }
    const std::shared_ptr<const FundingOption>& data() const override { return m_data; }
    std::shared_ptr<const FundingOption> m_data;
    bool allowsPreferred() const override { return true; }
    ButtonStateKey buttonCTADescriptor() const override { return descriptor; }
    bool allowsCurrencyConversion() const override { return false; }
};

std::shared_ptr<const FIModelBase> card(ButtonStateKey key)
{
    return std::make_shared<Card>(key);
}

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousEngine = EngineServices::current();
        engine = std::make_shared<test::SheetEngine>();
        EngineServices::install(engine);
        Events::resetForConfiguration();
        Paysheet::dropShared();
    }
    void TearDown() override
    {
        Paysheet::dropShared();
        Events::resetForConfiguration();
        EngineServices::install(previousEngine);
        molvan::Appearance::reset();
    }

    // The page the registry holds under `id`.
    PaysheetPagePtr page(const QString& id) { return Paysheet::shared().page(id); }

    // Makes `id` current and tells the button, as the sheet's first phase does.
    void moveTo(const QString& id)
    {
        auto before = Paysheet::shared().currentPage();
        Paysheet::presentPage(id);
        Events::fire(EventTypeData::uiPageWillChange{{before, Paysheet::shared().currentPage()}});
    }

    std::shared_ptr<EngineServices> previousEngine;
    std::shared_ptr<test::SheetEngine> engine;
};

TEST_F(PagesTest, ANewRegistryHoldsTheElevenPagesInOrderAndPresentsEachById)
{
    const QStringList expected = {"LoadingPage<Start>", "HomePage", "ProfilePage", "WebViewPage", "ShippingDetailsPage",
        "CurrencyConversionPage", "RateProtectionInfoPage", "SeventyTwoHourConversionPage", "LoadingPage<Finishing>",
        "LoadingPage<Shutdown>", "LoadingPage<Error>"};
    QStringList registered;
    for (const auto& p : Paysheet::shared().pages())
        registered << p->id();
    EXPECT_EQ(registered, expected);
    EXPECT_EQ(Paysheet::shared().currentPage(), UndefinedPage::instance());

    for (const QString& id : expected) {
        Paysheet::presentPage(id);
        EXPECT_EQ(Paysheet::shared().currentPage()->id(), id);
    }
}

TEST_F(PagesTest, AnUnknownPageIdChangesNothingAndSaysSo)
{
    test::LogCapture logs;
    Paysheet::presentPage("HomePage");
    Paysheet::presentPage("NoSuchPage");
    EXPECT_EQ(Paysheet::shared().currentPage()->id(), "HomePage");
    EXPECT_TRUE(logs.contains("Failed to identify page \"NoSuchPage\""));
}

TEST_F(PagesTest, EveryPageHoldsItsViewsInOrder)
{
    struct Expected {
        const char* page;
        QStringList header, main, footer;
    };
    const std::vector<Expected> table = {
        {"HomePage", {"LogoImageView", "ProfileImageBubble", "AmountView"},
            {"CartDetailsView", "PayBalanceView", "CarouselView", "FundingInstrumentDescriptionView", "SplitBalanceView",
                "CurrencyView", "RateChangeView", "ShippingView"},
            {"Legalese", "CTAButton"}},
        {"ProfilePage", {"BackAction", "ProfileImageBubble", "ProfilePageHeaderView"}, {"ProfileView"}, {"CTAButton"}},
        {"ShippingDetailsPage", {"BackAction", "ProfileImageBubble", "AddAction"}, {"ShippingDetailsView"}, {}},
        {"CurrencyConversionPage", {"BackAction", "ProfileImageBubble"}, {"CurrencyOptionView"}, {}},
        {"SeventyTwoHourConversionPage", {"BackAction", "SeventyTwoHourConversionHeaderView"},
            {"SeventyTwoHourConversionView"}, {}},
        {"RateProtectionInfoPage", {"BackAction", "RateChangePolicyHeaderView"}, {"RateChangePolicyView"}, {}},
        {"WebViewPage", {"BackAction"}, {"WebView"}, {}},
    };
    for (const auto& e : table) {
        SCOPED_TRACE(e.page);
        auto p = page(e.page);
        EXPECT_EQ(ids(p->headerViews()), e.header);
        EXPECT_EQ(ids(p->mainViews()), e.main);
        EXPECT_EQ(ids(p->footerViews()), e.footer);
        EXPECT_EQ(p->primaryButtonState, ButtonStateKey::base);
    }
    // Back buttons lead home, except the web page's, which returns to the profile through its own history.
    auto back = [&](const char* id) { return std::dynamic_pointer_cast<BackAction>(page(id)->headerViews().front()); };
    EXPECT_EQ(back("ProfilePage")->destination(), "HomePage");
    EXPECT_EQ(back("RateProtectionInfoPage")->destination(), "HomePage");
    EXPECT_EQ(back("WebViewPage")->destination(), "ProfilePage");
    EXPECT_EQ(back("WebViewPage")->kind(), BackAction::Kind::webView);
}

TEST_F(PagesTest, OneBubbleAndOneButtonAreSharedAndANewRegistryMakesNewOnes)
{
    auto home = page("HomePage");
    auto bubble = home->headerViews()[1];
    auto button = home->footerViews()[1];
    EXPECT_EQ(bubble, PaysheetPages::profileImageBubble());
    EXPECT_EQ(button, PaysheetPages::ctaButton());
    for (const char* id : {"ProfilePage", "ShippingDetailsPage", "CurrencyConversionPage"})
        EXPECT_EQ(page(id)->headerViews()[1], bubble) << id;
    EXPECT_EQ(page("ProfilePage")->footerViews()[0], button);
    EXPECT_DOUBLE_EQ(ui::frame(PaysheetPages::ctaButton().get()).height(), 48);
    EXPECT_DOUBLE_EQ(PaysheetPages::ctaButton()->appearance().cornerRadius, 24);

    Paysheet::dropShared();
    EXPECT_NE(PaysheetPages::ctaButton(), button);
    EXPECT_NE(page("HomePage")->footerViews()[1], button);
}

TEST_F(PagesTest, TheHomePageChoosesContinueOrPayNowOnceWhenBuilt)
{
    struct Case {
        PayMode mode;
        const char* text;
        const char* runs;
    };
    for (const Case& c : {Case{PayMode::continue_, "Continue", "finishing"}, Case{PayMode::payNow, "Pay Now", "shutdown"}}) {
        SCOPED_TRACE(c.text);
        Paysheet::dropShared();
        engine->calls.clear();
        engine->mode = c.mode;
        auto home = page("HomePage");
        ASSERT_EQ(home->buttonStates.size(), 2u);
        const ButtonState& base = home->buttonStates.at(ButtonStateKey::base);
        EXPECT_EQ(base.buttonText, c.text);
        EXPECT_EQ(base.buttonColor, CTAButtonColors::blue);
        const ButtonState& add = home->buttonStates.at(ButtonStateKey::addCard);
        EXPECT_EQ(add.buttonText, "Add a card");
        EXPECT_EQ(add.buttonColor, CTAButtonColors::blueBorderOnly);

        // A later change of the pay mode leaves the page as built.
        engine->mode = c.mode == PayMode::payNow ? PayMode::continue_ : PayMode::payNow;
        EXPECT_EQ(page("HomePage")->buttonStates.at(ButtonStateKey::base).buttonText, c.text);
        base.buttonAction(base);
        EXPECT_EQ(engine->calls, std::vector<std::string>{c.runs});
    }
}

TEST_F(PagesTest, TheActionsOfThePagesRecordThenAct)
{
    test::AnalyticsRecorder analytics;
    test::BusSpy spy({EventType::openWeb, EventType::logout});
    auto run = [](const PaysheetPagePtr& p, ButtonStateKey key) {
        const ButtonState state = p->buttonStates.at(key);
        state.buttonAction(state);
    };

    run(page("HomePage"), ButtonStateKey::addCard);
    ASSERT_EQ(spy.count(EventType::openWeb), 1u);
    EXPECT_EQ(spy.all<EventTypeData::openWeb>().front().route->kind(), WebRoute::Kind::addCard);
    ASSERT_EQ(analytics.entries().size(), 2u);
    EXPECT_EQ(analytics.entries()[0].name, "add_fi_tapped");
    EXPECT_EQ(analytics.entries()[0].element, "add_card_button_view");
    EXPECT_EQ(analytics.entries()[1].name, "add_new_card_dialog");
    EXPECT_EQ(analytics.entries()[1].outcome, "approved");

    analytics.clear();
    run(page("ProfilePage"), ButtonStateKey::base);
    EXPECT_EQ(spy.count(EventType::logout), 1u);
    ASSERT_EQ(analytics.entries().size(), 1u);
    EXPECT_EQ(analytics.entries()[0].name, "logout_clicked");
    EXPECT_EQ(analytics.entries()[0].state, "user_profile");
    EXPECT_TRUE(engine->calls.empty()); // the page asks; the sheet logs out after the buyer confirms

    analytics.clear();
    std::dynamic_pointer_cast<AddAction>(page("ShippingDetailsPage")->headerViews()[2])->click();
    ASSERT_EQ(spy.count(EventType::openWeb), 2u);
    EXPECT_EQ(spy.all<EventTypeData::openWeb>().back().route->kind(), WebRoute::Kind::addShippingAddress);
    ASSERT_EQ(analytics.entries().size(), 1u);
    EXPECT_EQ(analytics.entries()[0].name, "add_shipping_address_clicked");

    // The rights link: its click, then the page about payment methods, opened outside the checkout.
    test::FakeUrlOpener opener;
    analytics.clear();
    auto rights = std::dynamic_pointer_cast<Legalese>(page("HomePage")->footerViews()[0]);
    EXPECT_EQ(rights->attributedText().string(), "View your rights and policies");
    rights->tap();
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_EQ(opener.opened()[0].scheme(), "https");
    EXPECT_EQ(opener.opened()[0].path(), "/webapps/mpp/popup/about-payment-methods");
    ASSERT_EQ(analytics.entries().size(), 1u);
    EXPECT_EQ(analytics.entries()[0].name, "payment_rightsandpolicies_clicked");
}

// ---- the call-to-action button

struct ButtonCase {
    const char* name;
    PayMode mode;
    std::vector<std::optional<ButtonStateKey>> cards; // the card events, in order (none: a page change home)
    const char* page;                                 // where the button goes, comma-separated ("card": one more card)
    const char* text;
    CTAButtonColors colors;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

const ButtonCase buttonCases[] = {
    {"HomeBeforeAnyCard", PayMode::continue_, {}, "HomePage", "Continue", CTAButtonColors::blue},
    {"CardInPayNowMode", PayMode::payNow, {ButtonStateKey::payNow}, "HomePage", "Pay Now", CTAButtonColors::blue},
    {"AddCardEntry", PayMode::continue_, {ButtonStateKey::addCard}, "HomePage", "Add a card", CTAButtonColors::blueBorderOnly},
    {"LaterCardWins", PayMode::continue_, {ButtonStateKey::addCard, ButtonStateKey::continue_}, "HomePage", "Continue",
        CTAButtonColors::blue},
    {"ProfilePage", PayMode::continue_, {ButtonStateKey::addCard}, "ProfilePage", "Log Out", CTAButtonColors::blueBorderOnly},
    {"BackHomeFollowsTheLastCard", PayMode::continue_, {ButtonStateKey::addCard}, "ProfilePage,HomePage", "Add a card",
        CTAButtonColors::blueBorderOnly},
    {"PageWithoutStates", PayMode::continue_, {}, "LoadingPage<Finishing>", "Failed", CTAButtonColors::errorRed},
    {"CardOnAPageWithoutStates", PayMode::payNow, {ButtonStateKey::addCard}, "ShippingDetailsPage,card", "Pay Now",
        CTAButtonColors::errorRed},
};

class ButtonStates : public PagesTest, public ::testing::WithParamInterface<ButtonCase> {
protected:
    // Walks the button through the case's cards and pages.
    std::shared_ptr<CTAButton> reach(const ButtonCase& c)
    {
        engine->mode = c.mode;
        auto button = PaysheetPages::ctaButton();
        moveTo("HomePage");
        for (const auto& key : c.cards)
            Events::fire(EventTypeData::FISelected{0, card(*key)});
        const QStringList path = QString(c.page).split(QLatin1Char(','));
        for (const QString& step : path) {
            if (step == "card")
                Events::fire(EventTypeData::FICentered{1, card(c.cards.back().value())});
            else if (step != "HomePage" || path.size() > 1)
                moveTo(step);
        }
        return button;
    }
};

INSTANTIATE_TEST_SUITE_P(Cases, ButtonStates, ::testing::ValuesIn(buttonCases),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(ButtonStates, TheButtonFollowsPagesAndCards)
{
    const ButtonCase& c = GetParam();
    auto button = reach(c);
    EXPECT_EQ(button->title(), c.text);
    EXPECT_EQ(button->ctaState().buttonColor, c.colors);
    const auto& sheet = Paysheet::config().colorSheet;
    const auto look = button->appearance();
    switch (c.colors) {
    case CTAButtonColors::blue:
        EXPECT_EQ(look.background, color(sheet, ColorType::callToActionBlueButton0070BA));
        EXPECT_EQ(look.title, color(sheet, ColorType::buttonNormalText));
        EXPECT_EQ(look.borderWidth, 0);
        break;
    case CTAButtonColors::blueBorderOnly:
        EXPECT_EQ(look.background, color(sheet, ColorType::systemBackground));
        EXPECT_EQ(look.title, color(sheet, ColorType::primaryOnPanel));
        EXPECT_EQ(look.border, color(sheet, ColorType::primaryOnPanel));
        EXPECT_DOUBLE_EQ(look.borderWidth, Paysheet::config().ctaBorderWidth);
        break;
    case CTAButtonColors::errorRed:
        EXPECT_EQ(look.background, color(sheet, ColorType::errorRed));
        EXPECT_EQ(look.title, color(sheet, ColorType::buttonNormalText));
        EXPECT_EQ(look.borderWidth, 0);
        break;
    }
    // Whatever it shows, the failed state does nothing when tapped.
    engine->calls.clear();
    button->actionParser();
    if (c.colors == CTAButtonColors::errorRed) {
        EXPECT_TRUE(engine->calls.empty());
    }
}

// WCAG 2 relative luminance and contrast ratio.
double relativeLuminance(const QColor& c)
{
    const auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every state reads in both looks, also while pressed: the button is drawn on the panel's colour, and the
// title's contrast is measured between the drawn background beside the title and the title's most
// distinct drawn pixel.
TEST_P(ButtonStates, TheTitleReadsOnItsBackgroundInBothLooks)
{
    const ButtonCase& c = GetParam();
    for (const InterfaceStyle style : {InterfaceStyle::light, InterfaceStyle::dark}) {
        molvan::Appearance::set(style);
        Paysheet::dropShared();
        Events::resetForConfiguration();
        auto button = reach(c);
        ASSERT_EQ(button->ctaState().buttonColor, c.colors);
        button->resize(358, 48);
        const QColor panel = style == InterfaceStyle::dark ? darkPanelColor() : QColor(Qt::white);
        for (const bool pressed : {false, true}) {
            SCOPED_TRACE(std::string(style == InterfaceStyle::dark ? "dark" : "light") + (pressed ? ", pressed" : ""));
            button->setDown(pressed);
            QImage drawn(button->size(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(panel);
            button->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
            // Left of the centred title, clear of the rounded end and the border.
            const QColor background = drawn.pixelColor(40, drawn.height() / 2);
            QColor title = background;
            for (int y = 6; y < drawn.height() - 6; ++y)
                for (int x = 60; x < drawn.width() - 60; ++x)
                    if (contrast(drawn.pixelColor(x, y), background) > contrast(title, background))
                        title = drawn.pixelColor(x, y);
            EXPECT_GE(contrast(title, background), 4.5)
                << "title " << title.name().toStdString() << " on " << background.name().toStdString();
        }
        button->setDown(false);
    }
}

TEST_F(PagesTest, ATapActsOnceUntilTheNextPageChange)
{
    test::LogCapture logs;
    auto button = PaysheetPages::ctaButton();
    QSignalSpy clicks(button.get(), &QAbstractButton::clicked);
    moveTo("HomePage");
    button->click();
    button->click();
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(engine->calls, std::vector<std::string>{"finishing"});
    EXPECT_TRUE(logs.contains("Call-to-action tap ignored: the button already acted on this page"));

    // The registry has moved on but the sheet has not yet told the button: the tap belongs to the page
    // that is going away.
    Paysheet::presentPage("ProfilePage");
    button->rearm();
    button->click();
    EXPECT_EQ(engine->calls, std::vector<std::string>{"finishing"});
    EXPECT_TRUE(logs.contains("Call-to-action tap ignored: a page change is under way"));

    moveTo("HomePage");
    button->click();
    EXPECT_EQ(engine->calls, (std::vector<std::string>{"finishing", "finishing"}));
}

TEST_F(PagesTest, AStoredPageEventGivesANewButtonItsState)
{
    moveTo("ProfilePage");
    PaysheetPages::setCtaButton(nullptr);
    // A button made after the event takes the page's state from the bus's replay.
    EXPECT_EQ(PaysheetPages::ctaButton()->title(), "Log Out");
}

} // namespace
