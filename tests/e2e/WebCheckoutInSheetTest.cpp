// Orders the native flow cannot serve, paid on the web checkout that the sheet embeds: real Qt WebEngine
// on the offscreen window against the sandbox's web page, driven by taps.
#include "BuyerHands.h"
#include "CheckoutRun.h"
#include "lifecycle/State.h"
#include "platform/web/WebEngineLoader.h"
#include "platform/web/WebView.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/Screenshots.h"
#include "support/WebPage.h"
#include "ui/funding/CTAButton.h"
#include "ui/funding/CarouselDataSource.h"
#include "ui/funding/CarouselView.h"
#include "ui/foundation/Colors.h"

#include <QApplication>
#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace molvan::e2e {
namespace {

using namespace std::chrono_literals;

#ifdef MOLVAN_HAVE_WEBENGINE

const char* const webFixtures[] = {"billing-agreement", "no-funding-instrument", "three-d-secure"};

std::string testName(const std::string& fixture)
{
    std::string name = fixture;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// How often the sandbox served its web checkout page.
int webPageLoads(CheckoutRun& run)
{
    int loads = 0;
    for (const auto& entry : run.server().state().requests())
        loads += entry.value("operation", std::string()) == "WEB_CHECKOUT_PAGE";
    return loads;
}

// The host's callbacks are heard on the main thread only.
struct MainThreadCheck {
    std::shared_ptr<std::atomic<int>> offMain = std::make_shared<std::atomic<int>>(0);
    void wrap(CheckoutRun& run)
    {
        run.configure = [offMain = offMain, previous = run.configure](Config& config) {
            if (previous)
                previous(config);
            const auto check = [offMain] {
                if (QThread::currentThread() != QApplication::instance()->thread())
                    ++*offMain;
            };
            config.setOnApprove([check, onApprove = config.onApprove()](const auto& a) {
                check();
                onApprove(a);
            });
            config.setOnCancel([check, onCancel = config.onCancel()] {
                check();
                onCancel();
            });
        };
    }
};

class WebCheckoutInSheet : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Fixtures, WebCheckoutInSheet, ::testing::ValuesIn(webFixtures),
    [](const auto& testInfo) { return testName(testInfo.param); });

TEST_P(WebCheckoutInSheet, TheWebPageInTheSheetApprovesAndTheHostHearsOneApproval)
{
    CheckoutRun run;
    MainThreadCheck mainThread;
    mainThread.wrap(run);
    run.start(GetParam());
    ASSERT_TRUE(run.waitForWebPage());
    // The sheet went to the web without asking: the order cannot be paid natively.
    EXPECT_TRUE(run.questions().empty());
    EXPECT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION"}));
    EXPECT_EQ(run.webPage()->geometry(), run.window()->rect());

    ASSERT_TRUE(run.approveOnWeb());
    ASSERT_TRUE(run.waitForOutcome());
    EXPECT_EQ(run.host.heard, "A");
    const Approval& approval = *run.host.approvals.front();
    EXPECT_EQ(approval.ecToken(), run.payToken());
    EXPECT_EQ(approval.payerID(), "SBXPAYER1");
    EXPECT_EQ(*mainThread.offMain, 0);
    // The web page went with the sheet; nothing is approved natively besides.
    EXPECT_EQ(run.webPage(), nullptr);
    EXPECT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION"}));
}

TEST_P(WebCheckoutInSheet, AWebPageClosedWithoutApprovalGivesOneCancel)
{
    CheckoutRun run;
    run.start(GetParam());
    ASSERT_TRUE(run.waitForWebPage());
    ASSERT_TRUE(run.closeWebPage());
    run.closeWebPage(); // a second tap while the page slides away
    ASSERT_TRUE(run.waitForOutcome());
    EXPECT_EQ(run.host.heard, "C");
    EXPECT_EQ(run.server().state().checkout(run.payToken()).state, "PAYABLE");
}

// The ways a web checkout on the sheet ends. However it ends, its web page goes with the sheet: the
// engine warns at exit about every page still alive then.
struct WebEnding {
    const char* name;
    std::function<bool(CheckoutRun&)> end;
    const char* heard;
};

void PrintTo(const WebEnding& c, std::ostream* os) { *os << c.name; }

const WebEnding webEndings[] = {
    {"approved_on_the_page", [](CheckoutRun& run) { return run.approveOnWeb(); }, "A"},
    {"closed_on_the_page", [](CheckoutRun& run) { return run.closeWebPage(); }, "C"},
    {"cancelled_by_the_host", [](CheckoutRun& run) { run.cancelSession(); return true; }, "C"},
};

class WebPageWithTheSheet : public ::testing::TestWithParam<WebEnding> {};

INSTANTIATE_TEST_SUITE_P(Endings, WebPageWithTheSheet, ::testing::ValuesIn(webEndings),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(WebPageWithTheSheet, NoWebPageOutlivesTheSheet)
{
    const WebEnding& c = GetParam();
    CheckoutRun run;
    run.start("billing-agreement");
    ASSERT_TRUE(run.waitForWebPage());
    EXPECT_EQ(platform::WebView::livePages(), 1);
    // Held past its session, as a host's or an animation's reference may hold it: the pages must go
    // with the sheet's close, not with the last reference to it.
    const std::shared_ptr<ui::ViewController> sheet = State::shared()->paysheetViewController();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(c.end(run));
    ASSERT_TRUE(run.waitForOutcome());
    EXPECT_EQ(run.host.heard, c.heard);
    // The sheet slides away over the shop; by then no engine page is left.
    test::pumpUntil([&] { return !run.shown(QStringLiteral("PaysheetRootView")) && platform::WebView::livePages() == 0; }, 10s);
    EXPECT_EQ(run.shown(QStringLiteral("PaysheetRootView")), nullptr);
    EXPECT_EQ(platform::WebView::livePages(), 0);
}

// What the host's onWebAuthenticate does with the address it is asked about.
struct HostAnswer {
    const char* name;
    // Answers (or keeps) the question; `later` is run by the test once the question has been asked.
    std::function<void(std::optional<std::string> uri, Config::AuthenticateAnswer answer,
                       std::function<void()>& later)>
        onWebAuthenticate;
    bool buyerLeavesFirst = false; // the buyer closes the sheet before the host answers
    const char* heard;
    const char* logged = nullptr; // a line the checkout logs about the answer
};

void PrintTo(const HostAnswer& c, std::ostream* os) { *os << c.name; }

const HostAnswer hostAnswers[] = {
    {"twice_the_first_answer_counts",
     [](std::optional<std::string> uri, Config::AuthenticateAnswer answer, std::function<void()>&) {
         answer(uri, nullptr);
         answer(std::string("https://elsewhere.example/checkout"), nullptr);
     },
     false, "A", "The host's answer to the web authentication: a second answer was ignored"},
    {"off_the_main_thread",
     [](std::optional<std::string> uri, Config::AuthenticateAnswer answer, std::function<void()>&) {
         std::thread([uri, answer] {
             std::this_thread::sleep_for(50ms);
             answer(uri, nullptr);
         }).detach();
     },
     false, "A"},
    {"late_but_while_the_checkout_waits",
     [](std::optional<std::string> uri, Config::AuthenticateAnswer answer, std::function<void()>& later) {
         later = [uri, answer] { answer(uri, nullptr); };
     },
     false, "A"},
    {"late_after_the_buyer_left",
     [](std::optional<std::string> uri, Config::AuthenticateAnswer answer, std::function<void()>& later) {
         later = [uri, answer] { answer(uri, nullptr); };
     },
     true, "C", "The host's answer to the web authentication: an answer after its checkout ended was dropped"},
};

class HostWebAuthentication : public ::testing::TestWithParam<HostAnswer> {};

INSTANTIATE_TEST_SUITE_P(Answers, HostWebAuthentication, ::testing::ValuesIn(hostAnswers),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(HostWebAuthentication, TheFirstAnswerOnlyOnTheMainThreadAndOneOutcome)
{
    const HostAnswer& c = GetParam();
    test::LogCapture logs;
    CheckoutRun run;
    MainThreadCheck mainThread;
    std::vector<std::string> asked;
    std::function<void()> later;
    run.configure = [&](Config& config) {
        config.setOnWebAuthenticate([&](std::optional<std::string> uri, Config::AuthenticateAnswer answer) {
            asked.push_back(uri.value_or(""));
            c.onWebAuthenticate(std::move(uri), std::move(answer), later);
        });
    };
    mainThread.wrap(run);
    run.start("billing-agreement");
    ASSERT_TRUE(test::pumpUntil([&] { return !asked.empty(); }, 20s));
    ASSERT_EQ(asked.size(), 1u);
    // The host is asked about the sandbox's checkout page for this order.
    EXPECT_TRUE(asked.front().starts_with(run.server().url() + "/checkoutnow?token=")) << asked.front();

    if (c.buyerLeavesFirst) {
        EXPECT_EQ(run.webPage(), nullptr);
        ASSERT_TRUE(run.cancel());
        ASSERT_TRUE(run.waitForOutcome());
    }
    if (later) {
        run.settle();
        later();
    }
    if (!c.buyerLeavesFirst) {
        ASSERT_TRUE(run.waitForWebPage());
        ASSERT_TRUE(run.approveOnWeb());
        ASSERT_TRUE(run.waitForOutcome());
    }
    run.settle();

    EXPECT_EQ(run.host.heard, c.heard);
    EXPECT_EQ(*mainThread.offMain, 0);
    EXPECT_EQ(run.webPage(), nullptr);
    EXPECT_EQ(asked.size(), 1u);
    if (c.logged) {
        EXPECT_TRUE(logs.contains(c.logged)) << c.logged;
    }
    // The sandbox's page was loaded once, from the first answer (the second's address is elsewhere).
    EXPECT_EQ(webPageLoads(run), c.buyerLeavesFirst ? 0 : 1);
}

// The buyer adds a card on the web: the carousel's last entry, the sheet's question, then the web page
// embedded in the sheet, where the buyer approves.
TEST(AddCardOnTheWeb, TheQuestionThenTheWebPageInTheSheetWhereTheBuyerApproves)
{
    CheckoutRun run;
    ASSERT_TRUE(startAtHome(run, "plain-card"));
    BuyerHands hands(run.window());
    CarouselView* carousel = hands.carousel();
    ASSERT_NE(carousel, nullptr);
    const int addCard = int(carousel->datasource()->fiList().size()) - 1;
    ASSERT_GT(addCard, 0);
    ASSERT_TRUE(hands.swipeToCard(addCard));
    EXPECT_EQ(hands.centredOptionId(), "");

    // Asked first; Cancel keeps the buyer on the home page, and the button works again.
    hands.tap(hands.callToAction());
    EXPECT_EQ(run.questions(), std::vector<QString>{QStringLiteral("Continue on the web?")});
    ASSERT_TRUE(run.answerQuestion(QStringLiteral("Cancel")));
    run.settle();
    EXPECT_EQ(run.webPage(), nullptr);
    EXPECT_TRUE(run.host.heard.empty());

    hands.tap(hands.callToAction());
    ASSERT_TRUE(run.answerQuestion(QStringLiteral("OK")));
    ASSERT_TRUE(run.waitForWebPage());
    // The web checkout's add-card page for this order.
    const QUrl shown = test::shownWebView(run.webPage())->url();
    EXPECT_EQ(shown.path(), "/checkoutnow");
    EXPECT_TRUE(shown.fragment().contains("addCard")) << shown.toString().toStdString();

    ASSERT_TRUE(run.approveOnWeb());
    ASSERT_TRUE(run.waitForOutcome());
    EXPECT_EQ(run.host.heard, "A");
    EXPECT_EQ(run.host.approvals.front()->ecToken(), run.payToken());
    EXPECT_EQ(run.host.approvals.front()->payerID(), "SBXPAYER1");
    // Approved on the web page: the sheet sent no approve request of its own.
    EXPECT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION"}));
}

// The web page over the shop takes the sheet's look: it is asked for it, and shows the sheet's own
// background under the Cancel bar, white in the light look and the dark panel's grey in the dark one.
TEST(WebCheckoutInSheetLooks, TheWebPageOverTheShopTakesTheSheetsLightOrDarkLook)
{
    for (auto style : {InterfaceStyle::light, InterfaceStyle::dark}) {
        const bool dark = style == InterfaceStyle::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        molvan::Appearance::set(style);
        CheckoutRun run;
        run.start("billing-agreement");
        ASSERT_TRUE(run.waitForWebPage());
        ASSERT_EQ(webPageLoads(run), 1);
        for (const auto& entry : run.server().state().requests()) {
            if (entry.value("operation", std::string()) == "WEB_CHECKOUT_PAGE") {
                EXPECT_EQ(CheckoutRun::header(entry, "Sec-CH-Prefers-Color-Scheme"),
                    dark ? "\"dark\"" : "\"light\"");
            }
        }

        const QColor sheet = colorOf(ColorType::systemBackground);
        platform::WebView* page = test::shownWebView(run.webPage());
        ASSERT_NE(page, nullptr);
        const auto background
            = test::evaluateInPage(page, QStringLiteral("getComputedStyle(document.body).backgroundColor"));
        ASSERT_TRUE(background);
        EXPECT_EQ(background->toString().toStdString(),
            QStringLiteral("rgb(%1, %2, %3)").arg(sheet.red()).arg(sheet.green()).arg(sheet.blue()).toStdString());
        const QImage shot
            = test::saveScreenshot(run.window(), dark ? "web-checkout-in-sheet-dark" : "web-checkout-in-sheet-light");
        // What the buyer sees of the page away from its text.
        const QPoint corner = page->mapTo(run.window(), QPoint(page->width() - 8, page->height() - 8));
        EXPECT_EQ(shot.pixelColor(corner).name().toStdString(), sheet.name().toStdString());

        ASSERT_TRUE(run.closeWebPage());
        ASSERT_TRUE(run.waitForOutcome());
    }
    molvan::Appearance::reset();
}

#endif

// Without the web engine module no web page can be shown: the web road ends the session at once with one
// final error that says why, and nothing else reaches the host.
TEST(WebEngineModuleMissing, TheWebRoadEndsTheSessionWithOneFinalErrorThatSaysSo)
{
    const QString missing = QDir(QDir::tempPath()).filePath(QStringLiteral("no-web-module-here/libmolvan_webengine.so"));
    platform::WebEngineLoader::install(std::make_shared<platform::WebEngineLoader>(QStringList{missing}));
    struct Restore {
        ~Restore() { platform::WebEngineLoader::install(nullptr); }
    } restore;

    CheckoutRun run;
    run.start("billing-agreement");
    ASSERT_TRUE(run.waitForOutcome());
    run.settle();
    EXPECT_EQ(run.host.finalOutcomes(), 1) << run.host.heard;
    ASSERT_FALSE(run.host.heard.empty());
    EXPECT_EQ(run.host.heard.back(), 'E') << run.host.heard;
    ASSERT_FALSE(run.host.errors.empty());
    const ErrorInfo& error = *run.host.errors.back();
    EXPECT_TRUE(error.endsSession());
    const std::string reason = error.reason().value_or("");
    EXPECT_TRUE(reason.starts_with("web checkout failed: the web engine module could not be opened")) << reason;
    EXPECT_NE(reason.find(missing.toStdString()), std::string::npos) << reason;
    EXPECT_EQ(run.webPage(), nullptr);
    EXPECT_EQ(platform::WebView::livePages(), 0);
}

} // namespace
} // namespace molvan::e2e
