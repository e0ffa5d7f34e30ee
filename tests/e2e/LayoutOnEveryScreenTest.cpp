// Every screen a buyer reaches in the checkouts with the longest texts, read for text that does not
// show whole: in both looks, in a phone-sized host window and a short one. The same tests run on the
// offscreen platform and on a desktop's X11 display (with MOLVAN_XVFB set the program starts an X server
// of its own), where the sheet must look the same. Every screen is saved as a screenshot named after the
// platform it was taken on.
#include "BuyerHands.h"
#include "CheckoutRun.h"

#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "support/LayoutCheck.h"
#include "support/Pump.h"
#include "support/Screenshots.h"
#include "support/VirtualDisplay.h"
#include "support/WebPage.h"
#include "ui/currency/CurrencyView.h"
#include "ui/details/ProfileLinkView.h"
#include "ui/details/ProfileView.h"
#include "ui/foundation/Colors.h"
#include "ui/funding/CarouselImageCache.h"
#include "ui/funding/SplitBalanceRow.h"
#include "ui/funding/SplitBalanceView.h"
#include "ui/paysheet/WebView.h"
#include "weblink/web/MolvanLinks.h"
#include "ui/paysheet/PaysheetContainerView.h"
#include "ui/paysheet/Paysheet.h"
#include "lifecycle/State.h"
#include "ui/paysheet/PaysheetViewController.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace molvan::e2e {
namespace {

using namespace std::chrono_literals;

// What the screenshots' names say of where they were taken: the platform, and on the test's own X
// server the resolution it was given (the toolkit scales what it reports by the resolution and by any
// scale asked of it) and that scale.
QString platformLeg()
{
    QString leg = QGuiApplication::platformName();
    if (const auto screen = test::VirtualDisplay::parse(qEnvironmentVariable("MOLVAN_XVFB").toStdString()); screen && leg == QLatin1String("xcb"))
        leg += QStringLiteral("-%1dpi").arg(screen->dpi);
    if (const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR"); !scale.isEmpty())
        leg += QStringLiteral("-scale%1").arg(scale);
    return leg;
}

QString sizeName(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

using Case = std::tuple<std::string, QSize, InterfaceStyle>;

// One checkout walked through its screens, each read by the layout check once the sheet is at rest.
class LayoutOnEveryScreen : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        Appearance::set(std::get<2>(GetParam()));
        const QSize size = std::get<1>(GetParam());
        // The window the sheet is laid over is its screen, on the offscreen platform and on a desktop
        // alike, whatever the monitor's size.
        run.window()->resize(size);
        test::pumpEvents();
        // The profile's links lead to the sandbox's legal pages, never out of the machine.
        const std::string base = run.server().url();
        WebView::setLinkAddresses([base](MolvanLinks link) {
            const char* name = link == MolvanLinks::policies ? "policies" : link == MolvanLinks::privacy ? "privacy" : "terms";
            return std::optional<QUrl>(QUrl(QString::fromStdString(base + "/legal/" + name)));
        });
    }
    void TearDown() override
    {
        WebView::setLinkAddresses({});
        ui::Screen::reset();
        Appearance::set(InterfaceStyle::light);
    }

    // The screen the buyer is on: saved, then read.
    void look(const char* screen)
    {
        // The cards' pictures in, or refused: the screenshot shows the cards as they end up, whichever
        // way a loaded machine orders the answers.
        test::pumpUntil([] { return CarouselImageCache::unanswered() == 0; }, 20s);
        BuyerHands::settle();
        const auto& [fixture, size, style] = GetParam();
        const QString name = QStringLiteral("layout-%1-%2-%3-%4-%5")
                                 .arg(platformLeg(), QString::fromStdString(fixture), QString::fromLatin1(screen), sizeName(size),
                                     style == InterfaceStyle::dark ? QStringLiteral("dark") : QStringLiteral("light"));
        const QImage shot = test::saveScreenshot(run.window(), name);
        EXPECT_TRUE(test::sheetLaidOut(run.window())) << "on the screen \"" << screen << "\" (" << name.toStdString() << ".png)";
        EXPECT_EQ(headerSeamRows(shot), 0) << "on the screen \"" << screen << "\" (" << name.toStdString() << ".png)";
    }

    // Rows of the header's margin, below the sheet's rounded corners, drawn in another colour than the
    // sheet's: a seam where the backdrop shows through (on a screen of a fractional scale the corner band
    // once ended inside a device row that nothing covered whole). Nothing is drawn in that margin.
    [[nodiscard]] int headerSeamRows(const QImage& screenshot) const
    {
        const auto sheet = std::dynamic_pointer_cast<PaysheetViewController>(State::shared()->paysheetViewController());
        if (!sheet || !sheet->isViewLoaded() || !sheet->checkoutBackground() || !sheet->headerView())
            return 0;
        const PaysheetPanelView* panel = sheet->checkoutBackground();
        const QWidget* header = sheet->headerView();
        if (!panel->isVisible() || !header->isVisible() || panel->color().alpha() != 255)
            return 0;
        const QImage shot = screenshot.convertToFormat(QImage::Format_RGB32);
        const double dpr = shot.devicePixelRatio();
        const QPoint panelTop = panel->mapTo(run.window(), QPoint());
        // From the device row just above the corners' ends: at two points in from the side the outline
        // covers it whole.
        const int from = int(std::floor((panelTop.y() + Paysheet::config().cornerRadius) * dpr)) - 1;
        const int to = int(std::floor((header->mapTo(run.window(), QPoint()).y() + header->height()) * dpr));
        const int x = int(std::ceil((panelTop.x() + 2) * dpr));
        int seams = 0;
        for (int y = from; y < std::min(to, shot.height()); ++y) {
            const QColor drawn = shot.pixelColor(x, y);
            const QColor want = panel->color();
            if (std::abs(drawn.red() - want.red()) + std::abs(drawn.green() - want.green()) + std::abs(drawn.blue() - want.blue()) > 6)
                ++seams;
        }
        return seams;
    }

    [[nodiscard]] PaysheetContainerView* container() const
    {
        return hands.shownAs<PaysheetContainerView>(QStringLiteral("PaysheetContainerView"));
    }

    // A row below the visible ones on a short screen, brought up with the wheel until it shows whole.
    void reveal(QWidget* row)
    {
        PaysheetContainerView* rows = container();
        if (!rows || !rows->isAncestorOf(row))
            return;
        const auto at = [&](const QWidget* w) { return QRect(w->mapTo(run.window(), QPoint()), w->size()); };
        for (int tries = 0; tries < 40 && !at(rows).contains(at(row)) && rows->contentOffset() < rows->maximumContentOffset(); ++tries)
            hands.wheel(rows, -1);
        BuyerHands::settle();
    }

    void open(const QString& widget, const QString& page, std::optional<QPoint> at = std::nullopt)
    {
        QWidget* target = hands.shown(widget);
        ASSERT_NE(target, nullptr) << widget.toStdString();
        reveal(target);
        hands.tap(target, at);
        ASSERT_TRUE(BuyerHands::waitForPage(page)) << page.toStdString();
    }

    void back(const QString& page = QStringLiteral("HomePage"))
    {
        hands.tap(hands.shown(QStringLiteral("BackAction")));
        ASSERT_TRUE(BuyerHands::waitForPage(page)) << page.toStdString();
    }

    // A segment of the picker on the currency page, chosen.
    void pick(const char* pickerName, int segment)
    {
        auto* picker = hands.shownAs<ui::SegmentedControl>(QString::fromLatin1(pickerName));
        ASSERT_NE(picker, nullptr) << pickerName;
        hands.tap(picker, picker->segmentRect(segment).center());
    }

    // The rows below the visible ones, brought into view when the page is taller than the sheet, and
    // read there; then the page is turned back to its top.
    void toTheEnd(const char* screen)
    {
        PaysheetContainerView* rows = container();
        ASSERT_NE(rows, nullptr);
        if (rows->maximumContentOffset() <= 0)
            return;
        // The wheel, which no row keeps for itself (a drag that starts on the carousel moves its cards).
        for (int tries = 0; tries < 40 && rows->contentOffset() < rows->maximumContentOffset(); ++tries)
            hands.wheel(rows, -2);
        EXPECT_EQ(rows->contentOffset(), rows->maximumContentOffset());
        look(screen);
        // Back to the top, where the buyer goes on.
        hands.wheel(rows, 20);
        EXPECT_EQ(rows->contentOffset(), 0);
        BuyerHands::settle();
    }

    // The cart, opened from the amount in the header.
    void openCart()
    {
        hands.tap(hands.shown(QStringLiteral("amountLabel")));
        BuyerHands::settle();
        ASSERT_NE(hands.shown(QStringLiteral("CartDetailsView")), nullptr);
        look("cart-open");
    }

    void profileAndItsLink()
    {
        QWidget* bubble = hands.shown(QStringLiteral("ProfileImageBubble"));
        ASSERT_NE(bubble, nullptr);
        // Its upper part, above the sheet's edge, where nothing else lies.
        open(QStringLiteral("ProfileImageBubble"), QStringLiteral("ProfilePage"), QPoint(bubble->width() / 2, bubble->height() / 5));
        look("profile");
        auto* profile = hands.shownAs<ProfileView>(QStringLiteral("ProfileView"));
        ASSERT_NE(profile, nullptr);
        hands.tap(profile->privacyLinkView()->gestureLayer());
        ASSERT_TRUE(BuyerHands::waitForPage(QStringLiteral("WebViewPage")));
        // The page's own text is the web engine's; what is read here is the sheet's around it, once the
        // page has come.
        test::pumpUntil([&] { return test::shownWebView(run.window()) != nullptr; }, 20s);
        platform::WebView* view = test::shownWebView(run.window());
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(test::waitForPage(view, [](const QUrl& url) { return url.path() == "/legal/privacy"; }));
        look("web-view-page");
        back(QStringLiteral("ProfilePage"));
        back();
    }

    void wholeCheckout()
    {
        look("home");
        toTheEnd("home-end");
        ASSERT_TRUE(hands.swipeToCard(1));
        look("carousel-swiped");
        auto* split = hands.shownAs<SplitBalanceView>(QStringLiteral("SplitBalanceView"));
        ASSERT_NE(split, nullptr);
        ASSERT_FALSE(split->rows().empty());
        hands.tap(split->rows()[0]->usageSwitch());
        look("balance-off");
        open(QStringLiteral("CurrencyView"), QStringLiteral("CurrencyConversionPage"));
        look("currency-options");
        pick("currencyPicker", 1);
        look("currency-options-issuer");
        back();
        look("conversion-picked");
        open(QStringLiteral("ShippingView"), QStringLiteral("ShippingDetailsPage"));
        look("shipping-list");
        back();
        openCart();
        toTheEnd("cart-open-end");
        hands.tap(hands.shown(QStringLiteral("amountLabel")));
        BuyerHands::settle();
        profileAndItsLink();
    }

    void currencyOrder()
    {
        look("home");
        toTheEnd("home-end");
        open(QStringLiteral("CurrencyView"), QStringLiteral("SeventyTwoHourConversionPage"));
        look("seventy-two-hour");
        pick("seventyTwoPicker", 1);
        look("seventy-two-hour-issuer");
        hands.tap(hands.shown(QStringLiteral("seventyTwoContinueButton")));
        ASSERT_TRUE(BuyerHands::waitForPage(QStringLiteral("HomePage")));
        look("conversion-picked");
        open(QStringLiteral("rateLearnMoreButton"), QStringLiteral("RateProtectionInfoPage"));
        look("rate-protection");
        back();
    }

    void cartTwelveItems()
    {
        look("home");
        openCart();
        toTheEnd("cart-open-end");
    }

    void longNameAddress()
    {
        look("home");
        toTheEnd("home-end");
        open(QStringLiteral("ShippingView"), QStringLiteral("ShippingDetailsPage"));
        look("shipping-list");
        toTheEnd("shipping-list-end");
        back();
        profileAndItsLink();
    }

    CheckoutRun run;
    BuyerHands hands {run.window()};
};

TEST_P(LayoutOnEveryScreen, EveryTextShowsWhole)
{
    const std::string& fixture = std::get<0>(GetParam());
    const std::map<std::string, std::function<void()>> walks = {
        {"whole-checkout", [this] { wholeCheckout(); }},
        {"currency-order", [this] { currencyOrder(); }},
        {"cart-twelve-items", [this] { cartTwelveItems(); }},
        {"long-name-address", [this] { longNameAddress(); }},
    };
    ASSERT_TRUE(startAtHome(run, fixture));
    walks.at(fixture)();
    run.cancel();
    EXPECT_TRUE(run.waitForOutcome());
    EXPECT_EQ(run.host.finalOutcomes(), 1);
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    const auto& [fixture, size, style] = info.param;
    std::string name = fixture + "_" + sizeName(size).toStdString() + (style == InterfaceStyle::dark ? "_dark" : "_light");
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Checkouts, LayoutOnEveryScreen,
    ::testing::Combine(::testing::Values("whole-checkout", "currency-order", "cart-twelve-items", "long-name-address"),
        ::testing::Values(QSize(390, 844), QSize(390, 600)), ::testing::Values(InterfaceStyle::light, InterfaceStyle::dark)),
    caseName);

} // namespace
} // namespace molvan::e2e
