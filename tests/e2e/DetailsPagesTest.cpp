// Whole checkouts in which the buyer looks through the sheet's details by taps: the home page's rows,
// the cart opened from the amount, the profile page from the picture, and the address list, whose second
// address the approve request then carries.
#include "BuyerHands.h"
#include "CheckoutRun.h"

#include "ui/foundation/Colors.h"
#include "platform/ui/AlertDialog.h"
#include "platform/ui/View.h"
#include "ui/details/InitialsImage.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/details/ProfilePageHeaderView.h"
#include "ui/details/ShippingView.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/funding/CTAButton.h"
#include "ui/paysheet/Paysheet.h"

#include "support/Pump.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace molvan::e2e {
namespace {

std::vector<QWidget*> shown(QWidget* window, const QString& name)
{
    std::vector<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>(name))
        if (w->isVisibleTo(window) && w->width() > 0 && w->height() > 0)
            out.push_back(w);
    return out;
}

QWidget* shownOne(QWidget* window, const QString& name)
{
    const auto all = shown(window, name);
    return all.empty() ? nullptr : all.front();
}

// A tap the way the platform delivers it: on the window, at a point of the window, so whatever lies on
// top there (masks, clipping) decides who gets it.
void tap(QWidget* window, QWidget* target, std::optional<QPoint> local = std::nullopt)
{
    BuyerHands(window).tap(target, local);
}

// The whole of a label's text fits inside the label and the label inside the window.
void expectUnclipped(QWidget* window, QLabel* label)
{
    ASSERT_NE(label, nullptr);
    SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
    const QSize needed = label->sizeHint();
    EXPECT_GE(label->height(), label->wordWrap() ? label->heightForWidth(label->width()) : needed.height());
    const QRect inWindow(label->mapTo(window, QPoint(0, 0)), label->size());
    EXPECT_TRUE(window->rect().contains(inWindow));
    // Every ancestor holds the label: Qt cuts off what lies outside a parent.
    for (QWidget* p = label->parentWidget(); p && p != window; p = p->parentWidget())
        EXPECT_TRUE(QRect(QPoint(0, 0), p->size()).contains(QRect(label->mapTo(p, QPoint(0, 0)), label->size())))
            << "cut by " << p->objectName().toStdString();
}

// A picture of the sandbox's fixtures, as the file holds it.
QImage fixturePicture(const char* name)
{
    return QImage(QStringLiteral(MOLVAN_FIXTURE_DIR "/images/") + QLatin1String(name)).convertToFormat(QImage::Format_ARGB32);
}

bool samePixels(const QImage& a, const QImage& b)
{
    return !a.isNull() && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// The colour the window shows at a point of the bubble, as the buyer sees it (the part above the bar is
// drawn by the bubble's overhang).
QColor shownAt(QWidget* window, QWidget* bubble, QPoint inBubble)
{
    const QImage screen = window->grab().toImage();
    return screen.pixelColor(bubble->mapTo(window, inBubble));
}

bool near(const QColor& a, const QColor& b, int tolerance = 16)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The buyer picks `title` in the one question on screen (a window of its own over the sheet).
void answer(const QString& title)
{
    ui::AlertDialog* dialog = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<ui::AlertDialog*>(top); d && d->isVisible())
                dialog = d;
        return dialog != nullptr;
    })) << "no question came up";
    const auto titles = dialog->actionTitles();
    const auto it = std::find(titles.begin(), titles.end(), title);
    ASSERT_NE(it, titles.end()) << title.toStdString();
    auto* button = dialog->findChild<QWidget*>(QStringLiteral("AlertAction%1").arg(it - titles.begin()));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    test::pumpEvents();
}

class DetailsPages : public ::testing::TestWithParam<InterfaceStyle> {
protected:
    void SetUp() override { Appearance::set(GetParam()); }
    void TearDown() override { Appearance::set(InterfaceStyle::light); }
    QString shot(const char* name) const
    {
        return QString::fromLatin1(name) + (GetParam() == InterfaceStyle::dark ? "-dark" : "-light");
    }
};

INSTANTIATE_TEST_SUITE_P(Styles, DetailsPages, ::testing::Values(InterfaceStyle::light, InterfaceStyle::dark),
    [](const auto& style) { return style.param == InterfaceStyle::dark ? std::string("dark") : std::string("light"); });

TEST_P(DetailsPages, TheBuyerSeesTheRowsOpensTheProfileAndAddressesAndPaysForTheSecondAddress)
{
    CheckoutRun run;
    run.start("two-addresses");
    ASSERT_TRUE(run.waitForHome());
    QWidget* window = run.window();
    BuyerHands::settle();

    // The home page: the shipping row is filled and laid out across the sheet.
    auto* row = qobject_cast<ShippingView*>(shownOne(window, "ShippingView"));
    ASSERT_NE(row, nullptr);
    EXPECT_GT(row->width(), 300);
    EXPECT_DOUBLE_EQ(row->height(), row->desiredHeight());
    auto* name = row->findChild<QLabel*>("shipToAndFullNameLabel");
    expectUnclipped(window, name);
    EXPECT_TRUE(name->text().contains("Ann Lee"));
    expectUnclipped(window, row->findChild<QLabel*>("fullAddressLabel"));
    // The rights line is centred on the sheet, and the logo lies beside the picture, not under it.
    auto* rights = qobject_cast<QLabel*>(shownOne(window, "legaleseLabel"));
    ASSERT_NE(rights, nullptr);
    expectUnclipped(window, rights);
    EXPECT_NEAR(rights->mapTo(window, rights->rect().center()).x(), window->width() / 2.0, 1.5);
    QWidget* logo = shownOne(window, "LogoImageView");
    QWidget* homeBubble = shownOne(window, "ProfileImageBubble");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(homeBubble, nullptr);
    const QRect logoArea(logo->mapTo(window, QPoint(0, 0)), logo->size());
    EXPECT_FALSE(logoArea.intersects(QRect(homeBubble->mapTo(window, QPoint(0, 0)), homeBubble->size())));
    EXPECT_GE(logoArea.left(), 16);
    test::saveScreenshot(window, shot("checkout-home"));

    // The picture, tapped on its upper half (above the sheet's edge), opens the profile page.
    QWidget* bubble = shownOne(window, "ProfileImageBubble");
    ASSERT_NE(bubble, nullptr);
    tap(window, bubble, QPoint(bubble->width() / 2, bubble->height() / 5));
    ASSERT_TRUE(BuyerHands::waitForPage("ProfilePage"));
    auto* header = window->findChild<ProfilePageHeaderView*>("ProfilePageHeaderView");
    ASSERT_NE(header, nullptr);
    expectUnclipped(window, header->userFullName());
    expectUnclipped(window, header->userEmail());
    EXPECT_EQ(header->userEmail()->text(), "ann.lee@example.test");
    // The picture shows whole: its upper half is drawn above the bar.
    QWidget* overhang = shownOne(window, "profileImageBubbleOverhang");
    ASSERT_NE(overhang, nullptr);
    EXPECT_EQ(overhang->mapTo(window, QPoint(0, 0)), bubble->mapTo(window, QPoint(0, 0)));
    // The title's text and the link rows keep the sheet's side margin; the rows are on the sheet's own
    // colour (no band of another shade behind them).
    auto* title = qobject_cast<QLabel*>(shownOne(window, "profileTitleLabel"));
    ASSERT_NE(title, nullptr);
    EXPECT_GE(title->mapTo(window, title->contentsRect().topLeft()).x(), 16);
    const QImage profileShot = test::saveScreenshot(window, shot("checkout-profile"));
    const QColor panel = GetParam() == InterfaceStyle::dark ? darkPanelColor() : QColor(Qt::white);
    for (const char* linkName : {"policiesLinkView", "privacyLinkView", "termsLinkView"}) {
        QWidget* link = shownOne(window, linkName);
        ASSERT_NE(link, nullptr) << linkName;
        const QColor behind = profileShot.pixelColor(link->mapTo(window, QPoint(4, link->height() / 2)));
        EXPECT_TRUE(near(behind, panel, 2)) << linkName << ": " << behind.name().toStdString();
        // The divider under a row is a faint rule in either appearance: seen, never a glare.
        if (QString::fromLatin1(linkName) == "termsLinkView")
            continue;
        int strongest = 0;
        for (int y = link->height() - 4; y < link->height(); ++y) {
            const QColor rule = profileShot.pixelColor(link->mapTo(window, QPoint(link->width() / 2, y)));
            strongest = std::max({strongest, std::abs(rule.red() - panel.red()), std::abs(rule.green() - panel.green()),
                std::abs(rule.blue() - panel.blue())});
        }
        EXPECT_GT(strongest, 8) << linkName;
        EXPECT_LT(strongest, 64) << linkName;
    }

    tap(window, shownOne(window, "BackAction"));
    ASSERT_TRUE(BuyerHands::waitForPage("HomePage"));

    // The address row opens the list; the second address is chosen there.
    tap(window, shownOne(window, "ShippingView"));
    ASSERT_TRUE(BuyerHands::waitForPage("ShippingDetailsPage"));
    QWidget* list = shownOne(window, "ShippingDetailsView");
    ASSERT_NE(list, nullptr);
    std::vector<ShippingView*> addresses;
    for (QWidget* w : shown(list, "ShippingView"))
        addresses.push_back(qobject_cast<ShippingView*>(w));
    ASSERT_EQ(addresses.size(), 2u);
    for (ShippingView* address : addresses) {
        expectUnclipped(window, address->findChild<QLabel*>("shipToAndFullNameLabel"));
        expectUnclipped(window, address->findChild<QLabel*>("fullAddressLabel"));
    }
    test::saveScreenshot(window, shot("checkout-shipping-list"));
    ShippingView* second = addresses[0]->findChild<QLabel*>("fullAddressLabel")->text().contains("Market") ? addresses[0] : addresses[1];
    // Choosing an address takes the buyer back to the home page.
    tap(window, second);
    ASSERT_TRUE(BuyerHands::waitForPage("HomePage"));
    auto* homeRow = qobject_cast<ShippingView*>(shownOne(window, "ShippingView"));
    ASSERT_NE(homeRow, nullptr);
    EXPECT_TRUE(homeRow->findChild<QLabel*>("fullAddressLabel")->text().contains("200 Market Street"));

    run.continueOnHome();
    ASSERT_TRUE(run.waitForOutcome());
    ASSERT_EQ(run.host.approvals.size(), 1u);
    const auto requests = run.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(run.operations().back(), "APPROVE_PAYMENT");
    EXPECT_EQ(requests.back()["json"]["variables"].value("selectedAddressId", ""), "ADDR-WORK");
}

TEST_P(DetailsPages, TheAmountOpensAndClosesTheCartAndTheBuyerPaysOnce)
{
    CheckoutRun run;
    run.start("pay-now");
    ASSERT_TRUE(run.waitForHome());
    QWidget* window = run.window();
    BuyerHands::settle();
    QWidget* amount = shownOne(window, "amountLabel");
    ASSERT_NE(amount, nullptr);
    expectUnclipped(window, qobject_cast<QLabel*>(amount));
    EXPECT_EQ(shownOne(window, "CartDetailsView"), nullptr);
    // The home page of a pay-now checkout: the amount row over the cards and the address.
    test::saveScreenshot(window, shot("checkout-home-pay-now"));

    tap(window, amount);
    BuyerHands::settle();
    QWidget* cart = shownOne(window, "CartDetailsView");
    ASSERT_NE(cart, nullptr);
    EXPECT_DOUBLE_EQ(cart->height(), ContentView::from(cart)->desiredHeight());
    for (QLabel* label : cart->findChildren<QLabel*>())
        if (label->isVisibleTo(window) && !label->text().isEmpty())
            expectUnclipped(window, label);
    test::saveScreenshot(window, shot("checkout-cart-open"));

    tap(window, shownOne(window, "amountLabel"));
    BuyerHands::settle();
    EXPECT_EQ(shownOne(window, "CartDetailsView"), nullptr);

    run.continueOnHome();
    ASSERT_TRUE(run.waitForOutcome());
    EXPECT_EQ(run.host.approvals.size(), 1u);
    EXPECT_EQ(run.host.outcomes(), 1);
}

} // namespace
} // namespace molvan::e2e

namespace molvan::e2e {
namespace {

// The two-address checkout's home page once the header's bubble shows the buyer's picture and its fade
// is over; `bubble` is null (with a test failure) when it never does.
struct PictureShown {
    ProfileImageBubble* bubble = nullptr;
    QWidget* window = nullptr;
    QImage expected;
};
PictureShown bubbleShowingAnnsPicture(CheckoutRun& run)
{
    run.start("two-addresses");
    EXPECT_TRUE(run.waitForHome());
    PictureShown shown{nullptr, run.window(), fixturePicture("profile-ann.png")};
    EXPECT_FALSE(shown.expected.isNull());
    auto* bubble = qobject_cast<ProfileImageBubble*>(shownOne(shown.window, "ProfileImageBubble"));
    if (!bubble || !test::pumpUntil([&] { return samePixels(bubble->image(), shown.expected); })) {
        ADD_FAILURE() << "the bubble never showed the buyer's picture";
        return shown;
    }
    BuyerHands::settle(); // the fade
    shown.bubble = bubble;
    return shown;
}

// The fixture's profile picture comes from the sandbox over loopback and is what the header shows: the
// face at the bubble's middle, not the logo or initials.
TEST(DetailsPicture, TheBuyersPictureIsFetchedFromTheSandboxAndShownInTheBubble)
{
    CheckoutRun run;
    const auto [bubble, window, expected] = bubbleShowingAnnsPicture(run);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(ProfileImageBubble::userImage() && samePixels(*ProfileImageBubble::userImage(), expected));
    // Wider than the bubble: scaled to fit, so the face fills the middle.
    EXPECT_EQ(bubble->contentMode(), ProfileImageBubble::ContentMode::scaleAspectFit);
    const QColor face = expected.pixelColor(expected.width() / 2, expected.height() * 9 / 16);
    EXPECT_TRUE(near(shownAt(window, bubble, QPoint(bubble->width() / 2, bubble->height() * 9 / 16)), face));
    // The top of the picture (hair, above the bar's edge) shows too.
    const QColor hair = expected.pixelColor(expected.width() / 2, expected.height() * 23 / 100);
    EXPECT_TRUE(near(shownAt(window, bubble, QPoint(bubble->width() / 2, bubble->height() * 23 / 100)), hair));

    bool fetched = false;
    for (const auto& entry : run.server().state().requests())
        if (entry.value("path", std::string()) == "/images/profile-ann.png") {
            fetched = true;
            EXPECT_FALSE(CheckoutRun::header(entry, "x-molvan-internal-euat")) << "the picture is fetched without the token";
        }
    EXPECT_TRUE(fetched);
    test::saveScreenshot(window, "checkout-home-picture-light");
}

// One checkout asks for the buyer's picture once: the header's bubble asks for it when the payload names
// it, and the profile page that borrows the bubble, the road back and the payment share that download.
TEST(DetailsPicture, OneCheckoutAsksForTheBuyersPictureOnce)
{
    CheckoutRun run;
    const auto [bubble, window, expected] = bubbleShowingAnnsPicture(run);
    ASSERT_NE(bubble, nullptr);

    tap(window, bubble, QPoint(bubble->width() / 2, bubble->height() / 5));
    ASSERT_TRUE(BuyerHands::waitForPage("ProfilePage"));
    BuyerHands::settle();
    tap(window, shownOne(window, "BackAction"));
    ASSERT_TRUE(BuyerHands::waitForPage("HomePage"));
    BuyerHands::settle();
    EXPECT_TRUE(samePixels(bubble->image(), expected));
    run.continueOnHome();
    ASSERT_TRUE(run.waitForOutcome());
    EXPECT_EQ(run.host.approvals.size(), 1u);

    std::vector<std::string> pictures;
    for (const auto& entry : run.server().state().requests())
        if (const std::string path = entry.value("path", std::string()); path.starts_with("/images/profile-"))
            pictures.push_back(path);
    EXPECT_EQ(pictures, std::vector<std::string>{"/images/profile-ann.png"});
}

// The sandbox fails the picture every way a fetch fails: the header keeps the logo (no initials, no
// earlier picture), and the buyer still pays once.
TEST(DetailsPicture, APictureTheSandboxFailsLeavesTheLogoAndTheCheckoutGoesOn)
{
    struct Case {
        const char* why;
        sandbox::Fault fault;
    };
    const auto fault = [](auto change) {
        sandbox::Fault f;
        f.path = "/images/profile-ann.png";
        change(f);
        return f;
    };
    const std::vector<Case> cases {
        {"not found", fault([](sandbox::Fault& f) { f.status = 404; })},
        {"a server error", fault([](sandbox::Fault& f) { f.status = 500; })},
        {"no answer at all", fault([](sandbox::Fault& f) { f.drop = true; })},
        {"not an image", fault([](sandbox::Fault& f) { f.body = "<html>surely a picture</html>"; })},
        {"an empty body", fault([](sandbox::Fault& f) { f.emptyBody = true; })},
    };
    const QImage logo = image(ImageAsset::molVanLogo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CheckoutRun run;
        run.server().state().addFault(c.fault);
        run.start("two-addresses");
        ASSERT_TRUE(run.waitForHome());
        QWidget* window = run.window();
        auto* bubble = qobject_cast<ProfileImageBubble*>(shownOne(window, "ProfileImageBubble"));
        ASSERT_NE(bubble, nullptr);
        ASSERT_TRUE(test::pumpUntil([&] {
            for (const auto& entry : run.server().state().requests())
                if (entry.value("path", std::string()) == "/images/profile-ann.png")
                    return true;
            return false;
        }));
        BuyerHands::settle();
        EXPECT_TRUE(samePixels(bubble->image(), logo));
        EXPECT_FALSE(ProfileImageBubble::userImage());

        run.continueOnHome();
        ASSERT_TRUE(run.waitForOutcome());
        EXPECT_EQ(run.host.approvals.size(), 1u);
        EXPECT_EQ(run.host.outcomes(), 1);
    }
}

// A log-out by taps, and the next login brings another buyer: the header shows that buyer's picture or
// initials, and the previous buyer's picture is never shown on the way.
TEST(DetailsLogout, TheNextBuyersPictureOrInitialsReplaceThePreviousBuyers)
{
    struct Case {
        const char* why;
        const char* fixture;
        std::function<QImage()> previous;   // what the first buyer's header shows
        std::string nextToken;
        std::function<QImage()> next;       // what the next buyer's header shows
        QString nextName;
        QString nextEmail;
    };
    const auto initials = [](const char* name) {
        return [name] { return InitialsImage::draw(QString::fromLatin1(name), {64, 64}).value_or(QImage()); };
    };
    const std::vector<Case> cases {
        {"a picture, then initials", "two-addresses", [] { return fixturePicture("profile-ann.png"); }, "bo-kim:1",
            initials("Bo Kim"), "Bo Kim", "bo.kim@example.test"},
        {"initials, then a picture", "one-address", initials("Ann Lee"), "cy-ray:1",
            [] { return fixturePicture("profile-cy.png"); }, "Cy Ray", "cy.ray@example.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CheckoutRun run;
        run.start(c.fixture);
        ASSERT_TRUE(run.waitForHome());
        QWidget* window = run.window();
        auto* bubble = qobject_cast<ProfileImageBubble*>(shownOne(window, "ProfileImageBubble"));
        ASSERT_NE(bubble, nullptr);
        const QImage previous = c.previous();
        ASSERT_TRUE(test::pumpUntil([&] { return samePixels(bubble->image(), previous); }));
        BuyerHands::settle();

        // Profile, then Log Out, then the question's OK; the host's next login is another buyer.
        tap(window, bubble, QPoint(bubble->width() / 2, bubble->height() * 3 / 4));
        ASSERT_TRUE(BuyerHands::waitForPage("ProfilePage"));
        run.setAccessToken(c.nextToken);
        QWidget* logout = shownOne(window, "CTAButton");
        ASSERT_NE(logout, nullptr);
        ASSERT_EQ(static_cast<CTAButton*>(logout)->title(), "Log Out");
        tap(window, logout);
        answer("OK");

        const QImage next = c.next();
        bool previousShown = false;
        const bool reached = test::pumpUntil([&] {
            previousShown = previousShown || samePixels(bubble->image(), previous)
                || (ProfileImageBubble::userImage() && samePixels(*ProfileImageBubble::userImage(), previous));
            return Paysheet::currentPageIfAny()->id() == "HomePage" && samePixels(bubble->image(), next);
        }, std::chrono::seconds(20));
        ASSERT_TRUE(reached) << "the next buyer's picture did not come";
        EXPECT_FALSE(previousShown) << "the previous buyer's picture was shown after the log-out";
        BuyerHands::settle();
        EXPECT_TRUE(samePixels(bubble->image(), next));
        ASSERT_TRUE(ProfileImageBubble::userImage());
        EXPECT_TRUE(samePixels(*ProfileImageBubble::userImage(), next));
        EXPECT_EQ(run.header(run.requests().back(), "x-molvan-internal-euat"), c.nextToken);
        test::saveScreenshot(window, QStringLiteral("checkout-home-next-buyer-%1-light").arg(c.fixture));

        // The profile page is the next buyer's too.
        tap(window, bubble, QPoint(bubble->width() / 2, bubble->height() * 3 / 4));
        ASSERT_TRUE(BuyerHands::waitForPage("ProfilePage"));
        auto* header = window->findChild<ProfilePageHeaderView*>("ProfilePageHeaderView");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->userFullName()->text(), c.nextName);
        EXPECT_EQ(header->userEmail()->text(), c.nextEmail);
        EXPECT_TRUE(samePixels(bubble->image(), next));
        EXPECT_EQ(run.host.outcomes(), 0);
    }
}

} // namespace
} // namespace molvan::e2e
