// Whole checkouts in which the buyer chooses the card on the home page's carousel by swiping it, stars
// it, and pays with the call-to-action; the approve request the sandbox records names that card's plan
// and the starred card.
#include "BuyerHands.h"
#include "CheckoutRun.h"
#include "LightAndDark.h"

#include "config/WebRoute.h"
#include "models/funding/FundingOption.h"
#include "platform/ui/CollectionView.h"
#include "logger/LoggerModule.h"
#include "support/BusSpy.h"
#include "support/Pump.h"
#include "support/Screenshots.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/L10n.h"
#include "ui/funding/CTAButton.h"
#include "ui/funding/CarouselCell.h"
#include "ui/funding/CarouselDataSource.h"
#include "ui/funding/CarouselPreferredView.h"
#include "ui/funding/CarouselView.h"
#include "ui/paysheet/Paysheet.h"

#include <gtest/gtest.h>

namespace molvan::e2e {
namespace {

using namespace std::chrono_literals;

QString text(const char* key)
{
    return L10n(QString::fromLatin1(key)).text();
}

// The middle of a card's frame on the strip, in the strip's coordinates (-1 when it is not on screen).
double cellMiddle(CarouselView* carousel, int index)
{
    const ui::CollectionView* strip = carousel->collectionView();
    for (const auto& attributes : strip->visibleAttributes())
        if (attributes.index == index)
            return attributes.frame.center().x() - strip->contentOffset();
    return -1;
}

class HomeCarousel : public LightAndDark {};
MOLVAN_LIGHT_AND_DARK(HomeCarousel);

TEST_P(HomeCarousel, TheBuyerSwipesToACardStarsItAndPaysWithIt)
{
    CheckoutRun run;
    ASSERT_TRUE(startAtHome(run, "carousel-cards"));
    BuyerHands hands(run.window());
    CarouselView* carousel = hands.carousel();
    ASSERT_NE(carousel, nullptr);
    ui::CollectionView* strip = carousel->collectionView();
    // Seven funding options and the add-card entry.
    ASSERT_EQ(strip->numberOfItems(), 8);
    EXPECT_EQ(hands.centredOptionId(), "FO-BANK");
    CTAButton* cta = hands.callToAction();
    ASSERT_NE(cta, nullptr);
    EXPECT_EQ(cta->title(), text("NAVIGATION_CONTINUE_BUTTON"));

    // One card's width to the left: the next card comes to the middle and snaps there, and the strip
    // reports it centred and then selected, once each.
    test::BusSpy cards({EventType::FICentered, EventType::FISelected});
    const double pitch = carousel->customLayout()->itemSize.width() + carousel->customLayout()->minimumLineSpacing;
    hands.swipeCards(int(pitch));
    EXPECT_EQ(carousel->lastFiIndex(), 1);
    EXPECT_EQ(hands.centredOptionId(), "FO-BALANCE");
    EXPECT_NEAR(cellMiddle(carousel, 1), strip->width() / 2.0, 1.0);
    ASSERT_EQ(cards.all<EventTypeData::FISelected>().size(), 1u);
    EXPECT_EQ(cards.all<EventTypeData::FISelected>().front().index, 1);
    ASSERT_EQ(cards.all<EventTypeData::FICentered>().size(), 1u);
    EXPECT_EQ(cards.all<EventTypeData::FICentered>().front().index, 1);

    // A short drag that leaves the card nearer the middle than the next snaps back to it, and selects
    // nothing anew.
    cards.clear();
    hands.swipeCards(int(pitch / 4));
    EXPECT_EQ(carousel->lastFiIndex(), 1);
    EXPECT_NEAR(cellMiddle(carousel, 1), strip->width() / 2.0, 1.0);
    EXPECT_TRUE(cards.all<EventTypeData::FISelected>().empty());

    // The card with the dark picture, then the one with the light picture, on the home page.
    ASSERT_TRUE(hands.swipeToCard(3));
    EXPECT_EQ(hands.centredOptionId(), "FO-VISA");
    BuyerHands::settle();
    test::saveScreenshot(run.window(), shot("home-carousel-dark-card"));
    ASSERT_TRUE(hands.swipeToCard(4));
    EXPECT_EQ(hands.centredOptionId(), "FO-MC");
    BuyerHands::settle();
    test::saveScreenshot(run.window(), shot("home-carousel-light-card"));

    // The star on the Mastercard: the card is the preferred one once the star's animation is over.
    CarouselCell* cell = hands.cardCell(4);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->model()->data()->id(), "FO-MC");
    hands.tap(cell->preferredView()->starTappedGestureView());
    ASSERT_TRUE(test::pumpUntil([&] { return carousel->datasource()->fiList()[4]->preferred(); }, BuyerHands::restBound));
    EXPECT_FALSE(carousel->datasource()->fiList()[3]->preferred());
    BuyerHands::settle();
    test::saveScreenshot(run.window(), shot("home-carousel-starred"));
    EXPECT_EQ(cta->title(), text("NAVIGATION_CONTINUE_BUTTON"));

    const auto variables = payOnce(run);
    EXPECT_EQ(variables.value("selectedPlanId", ""), "PLAN-MC");
    EXPECT_EQ(variables.value("preferredFundingOptionId", ""), "FO-MC");

    // The card pictures came from the sandbox, with nothing of the session on them.
    int pictures = 0;
    for (const auto& entry : run.server().state().requests()) {
        if (!entry.value("path", std::string()).starts_with("/images/"))
            continue;
        ++pictures;
        EXPECT_FALSE(CheckoutRun::header(entry, "x-molvan-internal-euat"));
        EXPECT_FALSE(CheckoutRun::header(entry, "molvan-client-context"));
        EXPECT_FALSE(CheckoutRun::header(entry, "authorization"));
    }
    EXPECT_GE(pictures, 2);

    // The swipes were recorded and uploaded with the session's analytics.
    const auto uploaded = [&](const std::string& name) {
        for (const auto& entry : run.server().state().requests())
            if (entry.value("path", std::string()) == sandbox::LoggerModule::path
                && entry.value("body", std::string()).find('"' + name + '"') != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(test::pumpUntil([&] { return uploaded("fi_scroll_right"); }, 10s));
}

// What the call-to-action says and how it looks for the card in the middle, by the checkout's pay mode.
struct CentredCase {
    const char* name;
    const char* fixture;
    int card;            // the card swiped to (the last is the add-card entry)
    const char* titleKey;
    CTAButtonColors colors;
    const char* planId;  // the plan the approval names when the buyer taps, none for the add-card entry
};

void PrintTo(const CentredCase& c, std::ostream* os) { *os << c.name; }

class CallToActionFollowsTheCard : public ::testing::TestWithParam<CentredCase> {};

INSTANTIATE_TEST_SUITE_P(Cards, CallToActionFollowsTheCard,
    ::testing::Values(CentredCase{"continueOnTheFirstCard", "carousel-cards", 0, "NAVIGATION_CONTINUE_BUTTON", CTAButtonColors::blue, "PLAN-BANK"},
        CentredCase{"continueOnTheCredit", "carousel-cards", 2, "NAVIGATION_CONTINUE_BUTTON", CTAButtonColors::blue, "PLAN-CREDIT"},
        CentredCase{"addCardOnTheAddEntry", "carousel-cards", 7, "FUNDING_INSTRUMENT_ADD_CARD_BUTTON", CTAButtonColors::blueBorderOnly, nullptr},
        CentredCase{"payNowOnTheCard", "pay-now", 0, "PAYSHEET_PAYNOW", CTAButtonColors::blue, "PLAN-VISA"},
        CentredCase{"addCardOnPayNow", "pay-now", 1, "FUNDING_INSTRUMENT_ADD_CARD_BUTTON", CTAButtonColors::blueBorderOnly, nullptr}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(CallToActionFollowsTheCard, TitleColoursAndActionAreThoseOfTheCentredCard)
{
    const CentredCase& c = GetParam();
    CheckoutRun run;
    ASSERT_TRUE(startAtHome(run, c.fixture));
    BuyerHands hands(run.window());
    ASSERT_TRUE(hands.swipeOverTo(c.card));
    CTAButton* cta = hands.callToAction();
    ASSERT_NE(cta, nullptr);
    EXPECT_EQ(cta->title(), text(c.titleKey));
    EXPECT_EQ(cta->ctaState().buttonColor, c.colors);
    const auto& config = Paysheet::config();
    if (c.colors == CTAButtonColors::blueBorderOnly) {
        EXPECT_EQ(cta->appearance().title, color(config.colorSheet, ColorType::primaryOnPanel));
        EXPECT_GT(cta->appearance().borderWidth, 0);
    } else {
        EXPECT_EQ(cta->appearance().background, color(config.colorSheet, ColorType::callToActionBlueButton0070BA));
        EXPECT_EQ(cta->appearance().borderWidth, 0);
    }

    if (c.planId) {
        EXPECT_EQ(payOnce(run).value("selectedPlanId", ""), c.planId);
        return;
    }
    // The add-card entry asks to add a card on the web; nothing is approved.
    test::BusSpy web({EventType::openWeb});
    hands.tap(cta);
    ASSERT_TRUE(test::pumpUntil([&] { return web.count(EventType::openWeb) == 1; }, 5s));
    EXPECT_EQ(web.last<EventTypeData::openWeb>()->route->kind(), WebRoute::Kind::addCard);
    EXPECT_EQ(run.host.outcomes(), 0);
    EXPECT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION"}));
    run.cancel();
    ASSERT_TRUE(run.waitForOutcome());
    EXPECT_EQ(run.host.approvals.size(), 0u);
}

} // namespace
} // namespace molvan::e2e
