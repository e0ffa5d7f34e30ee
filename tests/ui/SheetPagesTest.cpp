// The sheet with its real pages on the offscreen window: what the buyer sees on each page and what a
// tap on the call-to-action does.
#include "entry/ConfigRecord.h"
#include "events/Events.h"
#include "lifecycle/State.h"
#include "platform/ui/KeyWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "ui/foundation/Colors.h"
#include "ui/funding/CTAButton.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/paysheet/PaysheetViewController.h"

#include "platform/notifications/AppNotifications.h"
#include "platform/ui/AlertDialog.h"
#include "ui/foundation/ViewUtilities.h"
#include "config/WebRoute.h"

#include "weblink/web/WebExperienceRouter.h"

#include "support/AnalyticsRecorder.h"
#include "support/FakeUrlOpener.h"
#include "support/BusSpy.h"
#include "support/FakeUrlOpener.h"
#include "support/Pump.h"
#include "support/Screenshots.h"
#include "support/SheetFixture.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace molvan;

namespace {

using SheetPagesTest = test::SheetFixture;

TEST_F(SheetPagesTest, TheHomePagesButtonSitsAcrossTheFooterAndATapContinuesOnce)
{
    openSheet();
    show("HomePage");
    QWidget* cta = find("CTAButton");
    ASSERT_NE(cta, nullptr);
    const QRect r = cta->geometry();
    EXPECT_EQ(r.height(), 48);
    EXPECT_EQ(r.width(), 390 - 2 * 16);
    EXPECT_EQ(static_cast<CTAButton*>(cta)->title(), "Continue");
    // Fully inside the panel, above the bottom of the screen.
    const QRect onScreen(cta->mapTo(hostWidget.get(), QPoint(0, 0)), r.size());
    EXPECT_GE(onScreen.top(), sheet->checkoutBackground()->geometry().top());
    EXPECT_LE(onScreen.bottom(), 844);
    EXPECT_DOUBLE_EQ(ui::alpha(cta), 1.0);
    // Drawn: the call-to-action blue in the middle of the button, where the title is not.
    const QImage shot = hostWidget->grab().toImage();
    EXPECT_EQ(shot.pixelColor(onScreen.left() + 20, onScreen.center().y()).rgb(),
        color(Paysheet::config().colorSheet, ColorType::callToActionBlueButton0070BA).rgb());

    tap(cta);
    tap(cta); // a double tap
    EXPECT_EQ(engine->calls, std::vector<std::string>{"finishing"});
}

TEST_F(SheetPagesTest, TheProfileIsReachedAndLeftAgainAndItsButtonAsksToLogOut)
{
    openSheet();
    show("HomePage");
    show("ProfilePage");
    QWidget* cta = find("CTAButton");
    ASSERT_NE(cta, nullptr);
    EXPECT_EQ(static_cast<CTAButton*>(cta)->title(), "Log Out");
    QWidget* back = find("BackAction");
    ASSERT_NE(back, nullptr);
    tap(back);
    settle();
    EXPECT_EQ(Paysheet::shared().currentPage()->id(), "HomePage");
    EXPECT_EQ(static_cast<CTAButton*>(find("CTAButton"))->title(), "Continue");
}

// A tap where the buyer sees the back arrow reaches it on every page with a back arrow, whatever else
// the header lays across it (a title centred over the whole bar).
TEST_F(SheetPagesTest, ATapOnTheBackArrowWhereItShowsGoesBack)
{
    openSheet();
    show("HomePage");
    for (const char* page : {"ProfilePage", "ShippingDetailsPage", "CurrencyConversionPage", "RateProtectionInfoPage",
             "SeventyTwoHourConversionPage"}) {
        SCOPED_TRACE(page);
        show(page);
        QWidget* back = find("BackAction");
        ASSERT_NE(back, nullptr);
        QWidget* window = hostWidget->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, back->mapTo(window, back->rect().center()));
        settle();
        EXPECT_EQ(Paysheet::shared().currentPage()->id().toStdString(), "HomePage");
        show("HomePage");
    }
}

TEST_F(SheetPagesTest, EveryPageInLightAndDark)
{
    for (auto style : {InterfaceStyle::light, InterfaceStyle::dark}) {
        molvan::Appearance::set(style);
        closeSheet();
        Paysheet::dropShared();
        Events::resetForConfiguration();
        openSheet();
        for (const auto& p : Paysheet::shared().pages()) {
            show(p->id());
            QString name = p->id();
            name.replace('<', '-').remove('>');
            test::saveScreenshot(hostWidget.get(),
                "page-" + name + (style == InterfaceStyle::light ? "-light" : "-dark"));
        }
    }
}

TEST_F(SheetPagesTest, ATapOutsideThePanelAsksToCancelAndOnlyOKCancels)
{
    test::AnalyticsRecorder analytics;
    openSheet();
    show("HomePage");
    QWidget* root = sheet->view();
    tap(sheet->checkoutBackground()); // on the panel: nothing
    EXPECT_TRUE(dialogs().empty());

    tap(root, QPoint(195, 100));
    tap(root, QPoint(195, 120)); // a second tap while the question comes up
    auto shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "Cancel and return to the store?");
    EXPECT_EQ(shown[0]->actionTitles(), (std::vector<QString>{"OK", "Cancel"}));

    State::shared()->setDidCancel(true);
    answer("Cancel");
    EXPECT_FALSE(State::shared()->didCancel());
    EXPECT_TRUE(engine->calls.empty());
    ASSERT_EQ(analytics.named("clicked_outside_paysheet_dialog").size(), 1u);
    EXPECT_EQ(analytics.named("clicked_outside_paysheet_dialog")[0].outcome, "cancelled");

    tap(root, QPoint(195, 100));
    answer("OK");
    EXPECT_EQ(engine->calls, std::vector<std::string>{"invalidatePaysheetSession"});
    EXPECT_EQ(analytics.named("clicked_outside_paysheet_dialog").back().outcome, "approved");
}

TEST_F(SheetPagesTest, WithoutAKeyWindowTheQuestionComesUpOverTheSheetsWindow)
{
    ui::KeyWindow::set(nullptr); // a host that names none
    openSheet();
    show("HomePage");
    tap(sheet->view(), QPoint(195, 100));
    auto shown = dialogs(); // the dialogs on the host's window
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->parentWidget(), hostWidget.get());
    EXPECT_TRUE(shown[0]->isWindow());
    answer("Cancel");
}

TEST_F(SheetPagesTest, LogOutIsConfirmedFirst)
{
    openSheet();
    show("HomePage");
    show("ProfilePage");
    tap(find("CTAButton"));
    answer("Cancel");
    EXPECT_TRUE(engine->calls.empty());
    // The button acts again once the question is answered.
    tap(find("CTAButton"));
    auto shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "Log out and return to the store?");
    answer("OK");
    EXPECT_EQ(engine->calls, std::vector<std::string>{"logout"});
}

// The profile page left for the loading page, and that for the home page a few milliseconds later (as a
// log-out does); then the main thread is held up past both changes' first phase, so their late frames
// run in one go, the later change's first. The bars still end with the home page's views, and the
// page-change notices come in the order the pages were presented.
TEST_F(SheetPagesTest, PagesPresentedInQuickSuccessionEndWithTheLastPagesBarsAfterAHoldUp)
{
    openSheet();
    show("HomePage");
    show("ProfilePage");
    test::BusSpy changes({EventType::uiPageWillChange});
    Paysheet::presentPage("LoadingPage<Start>");
    clock.advance(platform::seconds(0.005));
    Paysheet::presentPage("HomePage");
    // Both changes under way, the later one's next frame due before the earlier one's.
    clock.advance(platform::seconds(0.014));
    EXPECT_TRUE(sheet->isChangingPage());
    clock.stall(platform::seconds(0.6));
    settle();
    EXPECT_FALSE(sheet->isChangingPage());

    const auto home = Paysheet::shared().currentPage();
    ASSERT_EQ(home->id(), "HomePage");
    QWidget* header = find("PaysheetHeaderView");
    QWidget* footer = find("PaysheetFooterView");
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    for (const auto& [bar, views] : {std::pair{header, home->headerViews()}, std::pair{footer, home->footerViews()}}) {
        ASSERT_FALSE(views.empty());
        for (const auto& v : views) {
            EXPECT_EQ(v->contentView()->parentWidget(), bar) << v->contentView()->objectName().toStdString();
            EXPECT_DOUBLE_EQ(ui::alpha(v->contentView()), 1.0) << v->contentView()->objectName().toStdString();
        }
    }
    EXPECT_NE(find("ProfileImageBubble"), nullptr);
    ASSERT_NE(find("CTAButton"), nullptr);
    EXPECT_EQ(static_cast<CTAButton*>(find("CTAButton"))->title(), "Continue");
    std::vector<QString> presented;
    for (const auto& change : changes.all<EventTypeData::uiPageWillChange>())
        presented.push_back(change.newPage->id());
    EXPECT_EQ(presented, (std::vector<QString>{"LoadingPage<Start>", "HomePage"}));
}

TEST_F(SheetPagesTest, AFailedApprovalStoredBeforeTheSheetOffersTheErrorDialog)
{
    Events::fire(EventTypeData::errorApprovingPayment{});
    openSheet();
    auto shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "Something went wrong");
    EXPECT_EQ(shown[0]->actionTitles(), std::vector<QString>{"OK"});
    answer("OK");
    EXPECT_EQ(engine->calls, std::vector<std::string>{"error"});
}

TEST_F(SheetPagesTest, TheAppGoingToTheBackgroundIsRecordedOnly)
{
    test::AnalyticsRecorder analytics;
    openSheet();
    show("HomePage");
    const std::size_t before = analytics.named("app_backgrounded").size();
    platform::AppNotifications::post(resignNotification);
    // One record for the notice (the platform may report the app's own state changes besides).
    ASSERT_EQ(analytics.named("app_backgrounded").size(), before + 1);
    EXPECT_EQ(analytics.named("app_backgrounded")[0].outcome, "backgrounded");
    EXPECT_TRUE(engine->calls.empty());
    EXPECT_EQ(Paysheet::shared().currentPage()->id(), "HomePage");
}

// Addresses that look like this machine's but are not, and the ones that are: the sheet opens, hands on
// or loads only what the one rule of the checkout allows (https, or http to loopback).
struct LookAlike {
    const char* address;
    bool allowed;
};

const LookAlike lookAlikes[] = {
    {"http://127.evil.example.com/pay", false},
    {"http://127.0.0.1.evil.example.com/pay", false},
    {"http://127.0.0.1@evil.example.com/pay", false},
    {"http://localhost.evil.example.com/pay", false},
    {"http://0127.0.0.1/pay", false},
    {"http://128.0.0.1/pay", false},
    {"ftp://127.0.0.1/pay", false},
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"http://127.0.0.1:8787/pay", true},
    {"http://127.2.3.4/pay", true},
    {"http://[::1]:8787/pay", true},
    {"http://localhost/pay", true},
    {"https://merchant.example/pay", true},
};

std::shared_ptr<ConfigRecord> customConfig()
{
    return ConfigRecord::make("client", "EC-TOKEN", "", "", [](const auto&) {}, [] {}, [](const auto&) {}, Environment::custom);
}

TEST_F(SheetPagesTest, ACustomRouteOpensOnlyAddressesTheCheckoutMayOpen)
{
    State::shared()->setConfig(customConfig());
    test::FakeUrlOpener opener;
    openSheet();
    show("HomePage");
    for (const LookAlike& c : lookAlikes) {
        SCOPED_TRACE(c.address);
        const std::size_t before = opener.opened().size();
        Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::custom(QUrl(c.address)))});
        answer("OK");
        test::pumpEvents();
        if (c.allowed) {
            ASSERT_EQ(opener.opened().size(), before + 1);
            EXPECT_EQ(opener.opened().back(), QUrl(c.address));
        } else {
            EXPECT_EQ(opener.opened().size(), before);
        }
    }
}

// The host's own address for a web route is loaded in the sheet only when it may be; otherwise the
// route's own address is.
TEST_F(SheetPagesTest, TheHostsAddressForAWebRouteIsUsedOnlyWhenTheCheckoutMayLoadIt)
{
    auto config = customConfig();
    std::string answered;
    config->setOnWebAuthenticate([&answered](std::optional<std::string>, CheckoutConfig::AuthenticateAnswer answer) {
        answer(answered, nullptr);
    });
    State::shared()->setConfig(config);
    openSheet();
    for (const LookAlike& c : lookAlikes) {
        SCOPED_TRACE(c.address);
        answered = c.address;
        std::optional<QUrl> loaded;
        sheet->viewModel()->package(WebRoute::addCard(), [&](std::optional<WebHandOff> handOff) {
            ASSERT_TRUE(handOff);
            loaded = handOff->initialURL;
        });
        ASSERT_TRUE(test::pumpUntil([&] { return loaded.has_value(); }));
        EXPECT_EQ(loaded->host(), c.allowed ? QUrl(c.address).host() : "web.test");
    }
}

// A page change still playing when its session is reset announces nothing more: the bus would keep the
// pages it carries, and with them every view of the pages, until the next configuration.
TEST_F(SheetPagesTest, APageChangeStillPlayingWhenTheSessionIsResetLeavesNothingOnTheBus)
{
    openSheet();
    show("HomePage");
    Paysheet::presentPage("ProfilePage"); // the change starts playing
    test::BusSpy spy({EventType::uiPageWillChange, EventType::uiPageIsChanging, EventType::uiPageDidChange});
    // The session's reset: the sheet is no longer the session's, and the bus forgets what it stored.
    State::shared()->setPaysheetViewController(nullptr);
    Events::clearEventData();
    settle();
    EXPECT_TRUE(spy.empty());
    for (EventType kind : {EventType::uiPageWillChange, EventType::uiPageIsChanging, EventType::uiPageDidChange})
        EXPECT_EQ(Events::storedEventCount(kind), 0u) << description(kind);
}

TEST_F(SheetPagesTest, TheAddCardQuestionCancelledOpensNothingAndTheButtonWorksAgain)
{
    test::AnalyticsRecorder analytics;
    openSheet();
    show("HomePage");
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::addCard())});
    auto shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "Continue on the web?");
    EXPECT_EQ(shown[0]->actionTitles(), (std::vector<QString>{"Cancel", "OK"}));
    answer("Cancel");
    EXPECT_EQ(sheet->webChild(), nullptr);
    ASSERT_EQ(analytics.named("add_new_card_dialog").size(), 1u);
    EXPECT_EQ(analytics.named("add_new_card_dialog")[0].outcome, "cancelled");
    EXPECT_EQ(analytics.named("add_new_card_dialog")[0].state, "review");

    // A custom route only informs: one OK.
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::custom(QUrl("file:///etc/passwd")))});
    shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->actionTitles(), std::vector<QString>{"OK"});
}

// The custom route leaves the checkout for the merchant's page after the buyer's OK, and the session ends
// there with one outcome: a cancel when the page opened, an error naming its host when it did not.
struct CustomRouteCase {
    const char* name;
    const char* address;
    bool opens;                      // what the system answers when asked to open it
    bool asked;                      // whether the system is asked at all
    std::vector<std::string> calls;  // what the sheet asks of the engine
    const char* errorNames;          // a text the final error holds; none when no error
};

void PrintTo(const CustomRouteCase& c, std::ostream* os) { *os << c.name; }

class CustomRoute : public test::SheetFixture, public ::testing::WithParamInterface<CustomRouteCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, CustomRoute,
    ::testing::Values(
        CustomRouteCase{"Opened", "https://shop.example/cart?t=secret", true, true, {"invalidatePaysheetSession"}, nullptr},
        CustomRouteCase{"NotOpened", "https://shop.example/cart?t=secret", false, true, {"error"}, "shop.example"},
        CustomRouteCase{"RefusedHttp", "http://shop.example/cart", true, false, {"error"}, "shop.example"},
        CustomRouteCase{"RefusedFile", "file:///etc/passwd", true, false, {"error"}, "a file address"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(CustomRoute, EndsTheSessionWithOneOutcome)
{
    const CustomRouteCase& c = GetParam();
    test::FakeUrlOpener opener(c.opens);
    test::BusSpy spy({EventType::onError});
    // The session's configuration: the sheet packages a route only for a configured session.
    State::shared()->setConfig(ConfigRecord::make("client-1", "EC-1", "https://shop.example/app", "shop", {}, {}, {},
                                            Environment::sandbox));
    openSheet();
    show("HomePage");
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::custom(QUrl(c.address)))});
    EXPECT_TRUE(engine->calls.empty()); // nothing before the buyer's OK
    answer("OK");
    ASSERT_TRUE(test::pumpUntil([&] { return !engine->calls.empty(); }));
    test::pumpEvents();
    EXPECT_EQ(engine->calls, c.calls);
    EXPECT_EQ(opener.opened(), c.asked ? std::vector<QUrl>{QUrl(c.address)} : std::vector<QUrl>{});
    EXPECT_EQ(sheet->webChild(), nullptr); // the page is outside; none in the sheet
    if (!c.errorNames) {
        EXPECT_EQ(spy.count(EventType::onError), 0u);
        return;
    }
    ASSERT_EQ(spy.count(EventType::onError), 1u);
    const auto error = spy.all<EventTypeData::onError>().front();
    EXPECT_EQ(error.consequence, EventTypeData::ErrorConsequence::endsSession);
    ASSERT_NE(error.error, nullptr);
    EXPECT_NE(error.error->description().find(c.errorNames), std::string::npos) << error.error->description();
    EXPECT_EQ(error.error->description().find("secret"), std::string::npos);
}

TEST_F(SheetPagesTest, AWebPageSlidesUpOverTheSheetAndDownAgain)
{
    openSheet();
    show("HomePage");
    auto* page = new QWidget;
    page->setObjectName("SomeWebPage");
    bool embedded = false;
    sheet->embed(page, true, [&] { embedded = true; });
    EXPECT_EQ(sheet->webChild(), page);
    EXPECT_EQ(page->parentWidget(), sheet->view());
    EXPECT_DOUBLE_EQ(ui::translation(page).y(), 844); // starts below the screen
    EXPECT_FALSE(embedded);
    clock.advance(platform::seconds(0.8));
    test::pumpEvents();
    EXPECT_TRUE(embedded);
    EXPECT_DOUBLE_EQ(ui::translation(page).y(), 0);
    EXPECT_EQ(page->geometry(), sheet->view()->rect());
    // The sheet changing pages under it (the profile bubble's part above the header moves along) shows
    // nothing of the sheet through the web page: it stays the top-most of the sheet's views.
    show("ProfilePage");
    show("HomePage");
    const QObjectList& stack = sheet->view()->children();
    for (qsizetype i = stack.indexOf(page) + 1; i < stack.size(); ++i) {
        auto* over = qobject_cast<QWidget*>(stack[i]);
        EXPECT_FALSE(over && over->isVisible() && !over->isWindow()) << over->objectName().toStdString();
    }

    QPointer<QWidget> guarded(page);
    bool gone = false;
    sheet->unembed(true, [&] { gone = true; });
    clock.advance(platform::seconds(0.4));
    EXPECT_FALSE(gone);
    clock.advance(platform::seconds(0.4));
    test::pumpEvents();
    EXPECT_TRUE(gone);
    EXPECT_EQ(sheet->webChild(), nullptr);
    EXPECT_TRUE(guarded.isNull() || guarded->parentWidget() == nullptr);
    // Nothing left to remove: only the block runs.
    bool again = false;
    sheet->unembed(true, [&] { again = true; });
    EXPECT_TRUE(again);
}

} // namespace
