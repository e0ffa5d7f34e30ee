// The funding cards and the carousel's data source: which cards a payload makes, in which order, with
// which pictures and texts; selection and the preferred card in the mutation state; bad input.
#include "FundingFixtures.h"

#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"
#include "models/funding/FundingOption.h"
#include "support/AnalyticsRecorder.h"
#include "support/BusSpy.h"
#include "support/FakeHttpTransport.h"
#include "support/LogCapture.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/funding/CarouselDataSource.h"
#include "ui/funding/FIModel.h"

#include <gtest/gtest.h>

namespace molvan {
namespace {

using test::firePayload;

class FundingCardTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetBus(); }
    void TearDown() override { test::resetBus(); }
    test::FakeHttpTransport http; // card pictures stay pending
};

QImage solid(QColor color)
{
    QImage picture(30, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(color);
    return picture;
}

TEST_F(FundingCardTest, APayloadMakesOneCardPerUsableOptionInOrderThenTheAddCardEntry)
{
    test::BusSpy spy({EventType::FISelected});
    test::AnalyticsRecorder analytics;
    firePayload("carousel-cards", "http://127.0.0.1:9", [](nlohmann::json& session) {
        // An incentive is not a card.
        auto incentive = session["fundingOptions"][0];
        incentive["id"] = "FO-INCENTIVE";
        incentive["fundingInstrument"]["type"] = "INCENTIVE";
        incentive["fundingInstrument"]["name"] = "Reward";
        session["fundingOptions"].insert(session["fundingOptions"].begin() + 1, incentive);
    });
    auto source = CarouselDataSource::create();

    struct Expected {
        const char* option;
        ImageAsset picture;
        bool preferred;
    };
    const std::vector<Expected> expected{
        {"FO-BANK", ImageAsset::bank, false},
        {"FO-BALANCE", ImageAsset::balance, false},
        {"FO-CREDIT", ImageAsset::molVanCredit, false},
        {"FO-VISA", ImageAsset::visa, true},
        {"FO-MC", ImageAsset::masterCard, false},
        {"FO-DISCOVER", ImageAsset::discover, false},
        {"FO-AMEX", ImageAsset::genericCard, false},
    };
    const auto& cards = source->fiList();
    ASSERT_EQ(cards.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].option);
        ASSERT_TRUE(cards[i]->data());
        EXPECT_EQ(cards[i]->data()->id(), expected[i].option);
        EXPECT_EQ(cards[i]->image(), image(expected[i].picture)); // the kind's picture at once
        EXPECT_EQ(cards[i]->preferred(), expected[i].preferred);
        EXPECT_TRUE(cards[i]->showPreferred());
        EXPECT_EQ(cards[i]->buttonCTADescriptor(), ButtonStateKey::continue_);
        EXPECT_EQ(cards[i]->intent(), CartIntent::sale);
    }
    const auto& add = cards.back();
    EXPECT_FALSE(add->data());
    EXPECT_EQ(add->buttonCTADescriptor(), ButtonStateKey::addCard);
    EXPECT_FALSE(add->showPreferred());
    EXPECT_FALSE(add->allowsCurrencyConversion());
    EXPECT_TRUE(add->allowsPreferred());

    // The build selected the first card, once, and recorded the carousel's impression.
    const auto selected = spy.all<EventTypeData::FISelected>();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].index, 0);
    EXPECT_EQ(selected[0].model, cards.front());
    EXPECT_EQ(analytics.named("carousel_shown_setup_carousel").size(), 1u);

    // Only fetchable picture addresses are kept: the sandbox's loopback ones, not plain http elsewhere.
    EXPECT_TRUE(cards[3]->pictureURL());
    EXPECT_TRUE(cards[4]->pictureURL());
    EXPECT_FALSE(cards[5]->pictureURL());
    EXPECT_FALSE(cards[6]->pictureURL());
}

TEST_F(FundingCardTest, BadPayloadsGiveTheAddCardEntryAndClearLogLinesNeverACrash)
{
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        std::size_t cards;          // add-card entry included
        std::size_t selections;
        const char* logLine;
    };
    const std::vector<Case> cases{
        {"no instruments", [](nlohmann::json& s) { s["fundingOptions"] = nlohmann::json::array(); }, 1, 0, "no funding options"},
        {"no name in the middle", [](nlohmann::json& s) { s["fundingOptions"][1]["fundingInstrument"].erase("name"); }, 7, 1,
            "FO-BALANCE: its instrument has no name"},
        {"no type", [](nlohmann::json& s) { s["fundingOptions"][0]["fundingInstrument"].erase("type"); }, 7, 1, "no instrument type"},
        {"no picture", [](nlohmann::json& s) { s["fundingOptions"][3]["fundingInstrument"]["image"] = nullptr; }, 8, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::resetBus();
        test::LogCapture logs;
        test::BusSpy spy({EventType::FISelected});
        firePayload("carousel-cards", "http://127.0.0.1:9", c.edit);
        auto source = CarouselDataSource::create();
        EXPECT_EQ(source->fiList().size(), c.cards);
        EXPECT_EQ(source->fiList().back()->buttonCTADescriptor(), ButtonStateKey::addCard);
        EXPECT_EQ(spy.count(EventType::FISelected), c.selections);
        if (c.logLine) {
            EXPECT_TRUE(logs.contains(c.logLine));
        }
        EXPECT_EQ(source->card(int(c.cards)), nullptr); // one past the end names nothing
        EXPECT_EQ(source->card(-1), nullptr);
    }
    // A failed payload: the add-card entry alone, nothing selected.
    test::resetBus();
    test::BusSpy spy({EventType::FISelected});
    Events::fire(EventTypeData::gqlPayload{.result = std::unexpected(makeError("offline"))});
    auto source = CarouselDataSource::create();
    EXPECT_EQ(source->fiList().size(), 1u);
    EXPECT_TRUE(spy.empty());
}

TEST_F(FundingCardTest, ANewPayloadRebuildsTheListInsteadOfAppending)
{
    auto source = CarouselDataSource::create();
    firePayload("plain-card");
    EXPECT_EQ(source->fiList().size(), 3u);
    firePayload("plain-card");
    EXPECT_EQ(source->fiList().size(), 3u);
    firePayload("carousel-cards");
    EXPECT_EQ(source->fiList().size(), 8u);
}

TEST_F(FundingCardTest, ThePreferredCardGoesIntoTheMutationStateAndLateIndicesChangeNothing)
{
    firePayload("carousel-cards");
    auto source = CarouselDataSource::create();
    test::AnalyticsRecorder analytics;
    test::LogCapture logs;
    const auto& selections = State::shared()->mutationState();

    // Clear then set, as the star asks: every mark goes, then the card at the position gets it.
    Events::fire(EventTypeData::uiClearPreferredCards{});
    Events::fire(EventTypeData::uiSetCardAsPreferred{.atPosition = 4});
    EXPECT_TRUE(source->fiList()[4]->preferred());
    EXPECT_FALSE(source->fiList()[3]->preferred()); // the payload's preferred Visa lost its mark
    ASSERT_TRUE(selections->preferredFundingOption());
    EXPECT_EQ(selections->preferredFundingOption()->id(), "FO-MC");
    const auto deactivated = analytics.named("card_preference_deactivated");
    ASSERT_EQ(deactivated.size(), 1u);
    EXPECT_EQ(deactivated[0].toJson().dump().find("PREVIOUS_REF: FO-VISA") != std::string::npos, true);

    // Positions that name no card, as a late event may carry: nothing changes, a clear log line.
    for (int late : {-1, 8, 99}) {
        Events::fire(EventTypeData::uiSetCardAsPreferred{.atPosition = late});
        EXPECT_EQ(selections->preferredFundingOption()->id(), "FO-MC");
    }
    EXPECT_TRUE(logs.contains("no card at position 99"));

    // The add-card entry may be marked; it has no option, so none is recorded.
    Events::fire(EventTypeData::uiSetCardAsPreferred{.atPosition = 7});
    EXPECT_FALSE(selections->preferredFundingOption());
}

TEST_F(FundingCardTest, PictureDarknessPicksTheCardsTextColourAndFollowsTheDownloadedPicture)
{
    FIModel card(solid(QColor(20, 24, 60)), CartIntent::none, false, true, nullptr, ButtonStateKey::continue_);
    EXPECT_TRUE(card.isBackgroundDark());
    card.setDownloadedPicture(solid(QColor(250, 240, 215)));
    EXPECT_FALSE(card.isBackgroundDark());
    EXPECT_TRUE(card.showsDownloadedPicture());
    card.setDownloadedPicture(QImage()); // a failed download keeps what is shown
    EXPECT_FALSE(card.image().isNull());
    EXPECT_FALSE(FIModel::isDark(QImage()));
    // Network names are compared exactly.
    EXPECT_EQ(FIModel::networkImage("VISA"), image(ImageAsset::visa));
    EXPECT_EQ(FIModel::networkImage("Visa"), FIModel::defaultCardImage());
    EXPECT_EQ(FIModel::networkImage("MASTERCARD"), image(ImageAsset::masterCard));
}

TEST_F(FundingCardTest, ADrawingsDarknessIsAskedOnceAndFollowsItsPixels)
{
    QImage picture = solid(QColor(250, 240, 215));
    const QImage copy = picture; // a copy shares the pixels: the same answer
    EXPECT_FALSE(FIModel::isDark(picture));
    EXPECT_FALSE(FIModel::isDark(copy));
    // Painting over the picture makes other pixels, and the answer follows them, not the first one.
    picture.fill(QColor(20, 24, 60));
    EXPECT_TRUE(FIModel::isDark(picture));
    EXPECT_FALSE(FIModel::isDark(copy));
    // Many other pictures in between never leave a stale answer behind.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(FIModel::isDark(solid(i % 2 ? QColor(250, 250, 250) : QColor(10, 10, 10))), i % 2 == 0);
    EXPECT_TRUE(FIModel::isDark(picture));
    EXPECT_FALSE(FIModel::isDark(copy));
}

TEST_F(FundingCardTest, TheBackupLineNamesTheBackupInstrumentForAccountAndBankCardsOnly)
{
    struct Case {
        const char* name;
        const char* subType;
        std::function<void(nlohmann::json& plan)> edit;
        QString expected;
    };
    const QString dots = QString(4, QChar(0x2022));
    const std::vector<Case> cases{
        {"checking, American Express backup", "CHECKING", {},
            "If this doesn't work, we'll use Amex " + dots + " 0005. Pay in USD using your card issuer's conversion."},
        {"provider (bank), other backup", "MOLVAN",
            [](nlohmann::json& p) { p["backupFundingInstrument"]["label"] = "Norvik debit"; },
            "If your balance runs low, we'll charge Amex " + dots + " 0005."},
        {"credit card", "CREDIT", {}, ""},
        {"no conversion code", "CHECKING", [](nlohmann::json& p) { p["currencyConversion"]["to"].erase("currencyCode"); }, ""},
        {"backup without digits", "SAVINGS", [](nlohmann::json& p) { p["backupFundingInstrument"].erase("lastDigits"); }, ""},
        // A name that looks like a placeholder is shown as it is.
        {"name with a placeholder", "CHECKING", [](nlohmann::json& p) { p["backupFundingInstrument"]["name"] = "%@ %1$@"; },
            "If this doesn't work, we'll use %@ %1$@ " + dots + " 0005. Pay in USD using your card issuer's conversion."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = test::fixturePayload("carousel-cards", "http://127.0.0.1:9", [&](nlohmann::json& session) {
            auto& bank = session["fundingOptions"][0];
            bank["fundingInstrument"]["instrumentSubType"] = c.subType;
            if (c.edit)
                c.edit(bank["allPlans"][0]);
        });
        ASSERT_TRUE(result);
        std::shared_ptr<const FundingOption> option(result, &result->data().checkoutSession().fundingOptions()[0]);
        FIModel card(image(ImageAsset::bank), CartIntent::sale, false, true, option, ButtonStateKey::continue_);
        EXPECT_EQ(card.backupFundingDescription(), c.expected);
        EXPECT_TRUE(card.allowsCurrencyConversion());
    }
}

} // namespace
} // namespace molvan
