// The header's round picture on the way back home: the rows that open another page lend it that page's
// icon (the calculator, the parcel), and whichever road the buyer takes back to the home page, the
// buyer's own picture (or initials) is what the home page shows again.
#include "BuyerHands.h"
#include "CheckoutRun.h"

#include "support/Pump.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/details/ProfileView.h"
#include "ui/details/ShippingView.h"
#include "ui/details/ProfileLinkView.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/paysheet/Paysheet.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

namespace molvan::e2e {
namespace {

bool samePixels(const QImage& a, const QImage& b)
{
    return !a.isNull() && !b.isNull() && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

ProfileImageBubble* bubble(const BuyerHands& hands)
{
    return hands.shownAs<ProfileImageBubble>(QStringLiteral("ProfileImageBubble"));
}

// Taps what the buyer taps to leave the page shown for the home page; false when it is not there.
using Road = std::function<bool(const BuyerHands&)>;

bool tapShown(const BuyerHands& hands, const char* name)
{
    QWidget* target = hands.shown(QString::fromLatin1(name));
    EXPECT_NE(target, nullptr) << name;
    if (!target)
        return false;
    // What lies on top at the tap's point takes it: say so when that is not the button.
    const QPoint at = target->mapTo(hands.window(), target->rect().center());
    QWidget* top = hands.window()->childAt(at);
    EXPECT_TRUE(top && (top == target || target->isAncestorOf(top)))
        << name << " is covered by " << (top ? top->objectName().toStdString() + " (" + top->metaObject()->className() + ")" : "nothing");
    hands.tap(target);
    return true;
}

bool backArrow(const BuyerHands& hands)
{
    return tapShown(hands, "BackAction");
}

// The address list: the address not chosen yet.
bool pickOtherAddress(const BuyerHands& hands)
{
    QWidget* list = hands.shown(QStringLiteral("ShippingDetailsView"));
    EXPECT_NE(list, nullptr);
    if (!list)
        return false;
    for (QWidget* row : hands.allShown(QStringLiteral("ShippingView"), list)) {
        auto* address = row->findChild<QLabel*>(QStringLiteral("fullAddressLabel"));
        if (address && address->text().contains(QStringLiteral("Market"))) {
            hands.tap(row);
            return true;
        }
    }
    ADD_FAILURE() << "no second address in the list";
    return false;
}

// The profile page's link opens the web view page; its back button leads to the profile page, whose
// back arrow leads home.
bool throughTheWebViewPage(const BuyerHands& hands)
{
    auto* profile = hands.shownAs<ProfileView>(QStringLiteral("ProfileView"));
    EXPECT_NE(profile, nullptr);
    if (!profile)
        return false;
    hands.tap(profile->policiesLinkView()->gestureLayer());
    if (!BuyerHands::waitForPage(QStringLiteral("WebViewPage")))
        return false;
    if (!backArrow(hands) || !BuyerHands::waitForPage(QStringLiteral("ProfilePage")))
        return false;
    BuyerHands::settle();
    return backArrow(hands);
}

struct RoadHome {
    const char* name;
    const char* fixture;
    const char* opener; // the object name of what the buyer taps on the home page
    const char* page;   // the page it opens
    Road home;
};

void PrintTo(const RoadHome& c, std::ostream* os) { *os << c.name; }

class HeaderPictureBackHome : public ::testing::TestWithParam<RoadHome> {};

INSTANTIATE_TEST_SUITE_P(Roads, HeaderPictureBackHome,
    ::testing::Values(RoadHome{"currencyOptionsBackArrow", "whole-checkout", "CurrencyView", "CurrencyConversionPage", backArrow},
        RoadHome{"seventyTwoHourContinue", "currency-order", "CurrencyView", "SeventyTwoHourConversionPage",
            [](const BuyerHands& hands) { return tapShown(hands, "seventyTwoContinueButton"); }},
        RoadHome{"seventyTwoHourBackArrow", "currency-order", "CurrencyView", "SeventyTwoHourConversionPage", backArrow},
        RoadHome{"rateProtectionBackArrow", "currency-order", "rateLearnMoreButton", "RateProtectionInfoPage", backArrow},
        RoadHome{"addressListPick", "whole-checkout", "ShippingView", "ShippingDetailsPage", pickOtherAddress},
        RoadHome{"addressListBackArrow", "whole-checkout", "ShippingView", "ShippingDetailsPage", backArrow},
        RoadHome{"initialsAddressListBackArrow", "long-name-address", "ShippingView", "ShippingDetailsPage", backArrow},
        RoadHome{"profileBackArrow", "whole-checkout", "ProfileImageBubble", "ProfilePage", backArrow},
        RoadHome{"webViewPageBack", "whole-checkout", "ProfileImageBubble", "ProfilePage", throughTheWebViewPage}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(HeaderPictureBackHome, TheHomePageShowsTheBuyersPictureAgain)
{
    const RoadHome& c = GetParam();
    CheckoutRun run;
    ASSERT_TRUE(startAtHome(run, c.fixture));
    BuyerHands hands(run.window());
    BuyerHands::settle();
    ASSERT_TRUE(ProfileImageBubble::userImage()) << "the buyer's picture or initials never came";
    const QImage buyer = *ProfileImageBubble::userImage();
    ASSERT_NE(bubble(hands), nullptr);
    ASSERT_TRUE(samePixels(bubble(hands)->image(), buyer)) << "the home page does not start with the buyer's picture";

    QWidget* opener = hands.shown(QString::fromLatin1(c.opener));
    ASSERT_NE(opener, nullptr) << c.opener;
    hands.tap(opener);
    ASSERT_TRUE(BuyerHands::waitForPage(QString::fromLatin1(c.page)));
    BuyerHands::settle();
    if (auto* lent = bubble(hands); lent && std::string(c.opener) != "ProfileImageBubble") {
        EXPECT_FALSE(samePixels(lent->image(), buyer)) << "the page shows its own icon";
    }

    ASSERT_TRUE(c.home(hands));
    ASSERT_TRUE(BuyerHands::waitForPage(QStringLiteral("HomePage")));
    BuyerHands::settle();
    ProfileImageBubble* shown = bubble(hands);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(samePixels(shown->image(), buyer)) << "the home page kept another page's icon";
    EXPECT_FALSE(samePixels(shown->image(), image(ImageAsset::calculator)));
    EXPECT_FALSE(samePixels(shown->image(), image(ImageAsset::shipping)));

    run.cancel();
    ASSERT_TRUE(run.waitForOutcome());
}

} // namespace
} // namespace molvan::e2e
