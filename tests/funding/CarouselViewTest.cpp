// The carousel as a buyer uses it: drags and flicks on the window centre and snap cards; the two events
// fire once per settle; the star marks the card it was tapped on. Time is the virtual clock's.
#include "FundingFixtures.h"

#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"
#include "models/funding/FundingOption.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "ui/paysheet/Paysheet.h"
#include "platform/ui/View.h"
#include "support/AnalyticsRecorder.h"
#include "support/BusSpy.h"
#include "support/FakeHttpTransport.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"
#include "ui/funding/CarouselCell.h"
#include "ui/funding/CarouselDataSource.h"
#include "ui/funding/CarouselFlowLayout.h"
#include "ui/funding/CarouselPreferredView.h"
#include "ui/funding/CarouselView.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace molvan {
namespace {

using platform::seconds;

// The item pitch: a card and the space after it.
constexpr int pitch = 150 + 56;

TEST(CarouselFlowLayoutTest, ZoomNearTheMiddleAndRestingOnTheNearestCard)
{
    CarouselFlowLayout layout;
    layout.prepare({390, 148});
    EXPECT_EQ(layout.sectionInset, QMarginsF(120, 24, 120, 24));
    EXPECT_EQ(layout.itemSize, QSizeF(150, 100));
    EXPECT_EQ(layout.minimumLineSpacing, 56);
    struct ZoomCase { double distance, zoom; };
    for (const ZoomCase& c : std::vector<ZoomCase>{{0, 1.3}, {100, 1.15}, {-100, 1.15}, {200, 1.0}, {260, 1.0}})
        EXPECT_DOUBLE_EQ(layout.zoom(c.distance), c.zoom) << c.distance;

    const QRectF bounds(0, 0, 390, 148);
    struct TargetCase { double proposed, target; int count; };
    const std::vector<TargetCase> targets{
        {0, 0, 5},                 // card 0 already in the middle
        {80, 0, 5},                // nearer card 0 than card 1
        {120, pitch, 5},           // nearer card 1
        {pitch / 2.0, 0, 5},       // midway: the earlier card
        {3 * pitch + 40, 3 * pitch, 5},
        {500, 500, 0},             // no card at all: the proposed offset stands
        {5000, 5000, 3},           // no card in the proposed rect: it stands too
    };
    for (const TargetCase& c : targets)
        EXPECT_DOUBLE_EQ(layout.targetContentOffset({c.proposed, 0}, 0, c.count, bounds).x(), c.target) << c.proposed;

    const auto attributes = layout.layoutAttributes(5, QRectF(pitch, 0, 390, 148));
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_DOUBLE_EQ(attributes[1].scale, 1.3);
    EXPECT_EQ(attributes[1].zIndex, 1);
    EXPECT_DOUBLE_EQ(attributes[0].scale, 1.0);
    EXPECT_EQ(attributes[0].zIndex, 0);
}

class CarouselViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetBus();
        window = std::make_unique<QWidget>();
        window->setObjectName("HostWindow");
        window->resize(390, 844);
        carousel = new CarouselView(window.get());
        ui::setFrame(carousel, QRectF(0, 300, 390, carousel->desiredHeight()));
        window->show();
        strip = carousel->collectionView();
    }
    void TearDown() override
    {
        window.reset();
        test::resetBus();
    }

    // Events go to the window as the platform delivers them, so they reach the widget under the finger.
    QWindow* handle() const { return window->windowHandle(); }
    QPoint centre() const { return strip->mapTo(window.get(), QPoint(195, 74)); }

    // A finger on the window: press, move in steps of `stepMs`, lift. A short drag starts at the
    // window's centre; a long one near the edge it moves away from, so the finger stays on the window.
    void drag(int dx, int steps = 6, int stepMs = 40)
    {
        QPoint from = centre();
        if (std::abs(dx) > 180)
            from.setX(dx < 0 ? 385 : 5);
        QTest::mousePress(handle(), Qt::LeftButton, {}, from, 0);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(handle(), from + QPoint(dx * i / steps, 0), stepMs);
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, from + QPoint(dx, 0), 400); // a pause: no fling
        clock.advance(seconds(0.3));   // the strip comes to rest
    }
    void flick(int dx)
    {
        const QPoint from = centre();
        QTest::mousePress(handle(), Qt::LeftButton, {}, from, 0);
        QTest::mouseMove(handle(), from + QPoint(dx / 2, 0), 10);
        QTest::mouseMove(handle(), from + QPoint(dx, 0), 10);
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, from + QPoint(dx, 0), 5);
        clock.advance(seconds(0.3));
    }
    // The strip's settle timer in virtual time, then the select it asks for on a later turn.
    void settle()
    {
        clock.advance(seconds(1));
        test::pumpEvents();
    }

    CarouselCell* cellAt(int index) const { return static_cast<CarouselCell*>(strip->cellForItem(index)); }

    test::VirtualClock clock;
    test::FakeHttpTransport http; // card pictures stay pending: these tests are about the strip
    std::unique_ptr<QWidget> window;
    CarouselView* carousel = nullptr;
    ui::CollectionView* strip = nullptr;
};

TEST_F(CarouselViewTest, SwipingCentresThenSelectsOncePerSettleWithTheSwipeRecorded)
{
    test::firePayload("carousel-cards");
    test::BusSpy spy({EventType::FICentered, EventType::FISelected});
    test::AnalyticsRecorder analytics;
    EXPECT_EQ(carousel->desiredHeight(), 148);
    ASSERT_EQ(strip->numberOfItems(), 8);

    // Two cards to the left in one motion: centred 1 and 2 while moving, selected 2 once.
    drag(-380);
    EXPECT_TRUE(spy.all<EventTypeData::FISelected>().empty()); // not before the strip has been still
    clock.advance(seconds(CarouselView::settleDelay));
    settle();
    const auto centred = spy.all<EventTypeData::FICentered>();
    ASSERT_EQ(centred.size(), 2u);
    EXPECT_EQ(centred[0].index, 1);
    EXPECT_EQ(centred[1].index, 2);
    auto selected = spy.all<EventTypeData::FISelected>();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].index, 2);
    EXPECT_EQ(selected[0].model->data()->id(), "FO-CREDIT");
    EXPECT_DOUBLE_EQ(strip->contentOffset(), 2 * pitch); // snapped: card 2 in the middle
    EXPECT_EQ(analytics.named("fi_scroll_right").size(), 2u);
    ASSERT_NE(cellAt(2), nullptr);
    EXPECT_NEAR(cellAt(2)->scale(), 1.3, 0.01); // the card in the middle is drawn largest

    // A short drag that comes back to the same card: the snap runs, nothing is reported.
    spy.clear();
    drag(-40);
    settle();
    EXPECT_TRUE(spy.empty());
    EXPECT_DOUBLE_EQ(strip->contentOffset(), 2 * pitch);

    // Back one card: swipe left recorded.
    drag(pitch);
    settle();
    selected = spy.all<EventTypeData::FISelected>();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].index, 1);
    EXPECT_EQ(analytics.named("fi_scroll_left").size(), 2u);
}

TEST_F(CarouselViewTest, AFlickRunsOnToTheNextCardAndATapOnASideCardCentresIt)
{
    test::firePayload("carousel-cards");
    test::BusSpy spy({EventType::FISelected});
    flick(-60); // a short, fast motion
    settle();
    auto selected = spy.all<EventTypeData::FISelected>();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_GE(selected[0].index, 1);
    const int after = selected[0].index;

    // A tap on the card peeking in at the right scrolls it in; the selection follows the scroll.
    QTest::mouseClick(handle(), Qt::LeftButton, {}, centre() + QPoint(165, 0));
    settle();
    selected = spy.all<EventTypeData::FISelected>();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[1].index, after + 1);
}

TEST_F(CarouselViewTest, SettlingOnTheAddCardEntryRecordsItsImpressionEachTime)
{
    test::firePayload("carousel-cards");
    test::AnalyticsRecorder analytics;
    test::BusSpy spy({EventType::FISelected});
    strip->scrollToItem(7, true);
    settle();
    ASSERT_EQ(spy.count(EventType::FISelected), 1u);
    EXPECT_EQ(spy.last<EventTypeData::FISelected>()->model->buttonCTADescriptor(), ButtonStateKey::addCard);
    EXPECT_EQ(analytics.named("add_card_button_shown_continue").size(), 1u);
    strip->scrollToItem(6, true);
    settle();
    strip->scrollToItem(7, true);
    settle();
    EXPECT_EQ(analytics.named("add_card_button_shown_continue").size(), 2u);
}

TEST_F(CarouselViewTest, BeforeAnyDataScrollingAndTappingReportNothing)
{
    test::BusSpy spy({EventType::FICentered, EventType::FISelected});
    drag(-pitch);
    QTest::mouseClick(handle(), Qt::LeftButton, {}, centre());
    settle();
    EXPECT_TRUE(spy.empty());
    EXPECT_EQ(strip->numberOfItems(), 0);
}

TEST_F(CarouselViewTest, CardsShowTheirKindsTextsInTheColourThatSuitsThePicture)
{
    test::firePayload("carousel-cards");
    const QString dots = QString(4, QChar(0x2022));
    const QColor onDark = color(Paysheet::config().colorSheet, ColorType::label, DualModeColor::Mode::dark);
    const QColor onLight = color(Paysheet::config().colorSheet, ColorType::label, DualModeColor::Mode::light);
    struct Case {
        int index;
        QString primary, secondary, bankName;
        bool bankNameShown;
    };
    const std::vector<Case> cases{
        {0, "CHECKING", dots + "6789", "Norvik Savings Bank", true},
        {1, "USD", "", "\n\nMolvan balance", true},
        {3, "DEBIT", dots + "1111", "", false},
        {4, "CREDIT", dots + "4444", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        strip->scrollToItem(c.index, false);
        CarouselCell* cell = cellAt(c.index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->primaryLabel()->text(), c.primary);
        EXPECT_EQ(cell->secondaryLabel()->text(), c.secondary);
        EXPECT_EQ(cell->bankNameLabel()->isHidden(), !c.bankNameShown);
        if (c.bankNameShown) {
            EXPECT_EQ(cell->bankNameLabel()->text(), c.bankName);
        }
        EXPECT_EQ(cell->primaryLabel()->textFormat(), Qt::PlainText);
        const bool dark = cell->model()->isBackgroundDark();
        EXPECT_EQ(cell->primaryLabel()->palette().color(QPalette::WindowText), dark ? onDark : onLight);
        if (!c.secondary.isEmpty()) {
            EXPECT_EQ(cell->secondaryLabel()->font().letterSpacing(), 1.0);
        }
    }
    strip->scrollToItem(7, false);
    CarouselCell* add = cellAt(7);
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->addCardLabel()->isHidden());
    EXPECT_EQ(add->addCardLabel()->text(), "Add a debit or credit card");
    EXPECT_TRUE(add->preferredView()->isHidden());
    EXPECT_TRUE(add->starImageView()->isHidden());
}

// A cell handed back and forth between cards keeps what it measured, fonts for the sizes it was zoomed to
// and the colours it was given: whatever it went through, it shows a card as a new cell given that card
// and that frame does.
TEST_F(CarouselViewTest, AReusedCellShowsItsCardAsANewCellDoes)
{
    test::firePayload("carousel-cards");
    const auto sameAsNew = [&](int index) {
        SCOPED_TRACE(index);
        CarouselCell* cell = cellAt(index);
        ASSERT_NE(cell, nullptr);
        CarouselCell fresh(strip); // on screen beside the cells, so it lays out at the frame it is given
        fresh.configure(carousel->datasource()->card(index), index);
        fresh.show();
        ui::setFrame(&fresh, ui::frame(cell));
        ASSERT_EQ(fresh.size(), cell->size());
        const std::vector<std::pair<QLabel*, QLabel*>> labels{{cell->primaryLabel(), fresh.primaryLabel()},
            {cell->secondaryLabel(), fresh.secondaryLabel()}, {cell->bankNameLabel(), fresh.bankNameLabel()},
            {cell->addCardLabel(), fresh.addCardLabel()},
            {cell->preferredView()->preferredLabel(), fresh.preferredView()->preferredLabel()}};
        for (const auto& [shown, expected] : labels) {
            SCOPED_TRACE(expected->objectName().toStdString());
            // What a hidden or an empty label keeps is not drawn.
            const auto drawn = [](const QLabel* label) { return !label->isHidden() && !label->text().isEmpty(); };
            ASSERT_EQ(drawn(shown), drawn(expected));
            if (!drawn(expected))
                continue;
            EXPECT_EQ(shown->text(), expected->text());
            EXPECT_EQ(shown->geometry(), expected->geometry());
            EXPECT_EQ(shown->font(), expected->font());
            EXPECT_EQ(shown->palette().color(QPalette::WindowText), expected->palette().color(QPalette::WindowText));
        }
        EXPECT_EQ(cell->preferredView()->geometry(), fresh.preferredView()->geometry());
        EXPECT_EQ(cell->preferredView()->isHidden(), fresh.preferredView()->isHidden());
    };
    // Bank, balance, light and dark cards and the add entry pass through the same few cells, each stop
    // first a little past the card (other zooms) and then at rest on it.
    for (int card : {1, 2, 3, 2, 1, 0, 4, 6, 7, 5, 1, 3}) {
        SCOPED_TRACE(card);
        const QPointF proposed(card * pitch + 40, 0);
        strip->setContentOffset(proposed.x());
        for (int index = std::max(0, card - 1); index <= card + 1 && index < strip->numberOfItems(); ++index)
            sameAsNew(index);
        strip->setContentOffset(carousel->customLayout()->targetContentOffset(proposed, 0, strip->numberOfItems(),
            QRectF(0, 0, strip->width(), strip->height())).x());
        for (int index = std::max(0, card - 1); index <= card + 1 && index < strip->numberOfItems(); ++index)
            sameAsNew(index);
    }
}

// Taps the star of the card in the middle.
void tapStar(QWidget* window, CarouselCell* cell)
{
    QWidget* target = cell->preferredView()->starTappedGestureView();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, target->rect().center()));
}

TEST_F(CarouselViewTest, TheStarMarksItsCardAfterItsAnimationAndOnlyThatCard)
{
    test::firePayload("carousel-cards");
    test::BusSpy spy({EventType::uiClearPreferredCards, EventType::uiSetCardAsPreferred});
    test::AnalyticsRecorder analytics;
    const auto& selections = State::shared()->mutationState();
    drag(-pitch); // the balance card in the middle
    settle();
    CarouselCell* cell = cellAt(1);
    ASSERT_NE(cell, nullptr);
    tapStar(window.get(), cell);
    EXPECT_TRUE(cell->starIsAnimating());
    clock.advance(seconds(0.2));
    EXPECT_DOUBLE_EQ(cell->badgeWidth(), 88); // expanded to the left
    // The pill grew at the card's scale: what takes the taps grew with it.
    EXPECT_EQ(cell->preferredView()->starTappedGestureView()->geometry(), cell->preferredView()->rect());
    tapStar(window.get(), cell);              // a second tap starts nothing, but is recorded
    clock.advance(seconds(1.5));
    EXPECT_TRUE(spy.empty());                 // 1.7 s: still playing
    clock.advance(seconds(0.15));
    EXPECT_FALSE(cell->starIsAnimating());
    EXPECT_EQ(spy.kinds(), (std::vector{EventType::uiClearPreferredCards, EventType::uiSetCardAsPreferred}));
    EXPECT_EQ(spy.last<EventTypeData::uiSetCardAsPreferred>()->atPosition, 1);
    ASSERT_TRUE(selections->preferredFundingOption());
    EXPECT_EQ(selections->preferredFundingOption()->id(), "FO-BALANCE");
    EXPECT_TRUE(carousel->datasource()->fiList()[1]->preferred());
    EXPECT_EQ(analytics.named("card_preference_clicked").size(), 4u); // a click and a shown record per tap
    EXPECT_DOUBLE_EQ(cellAt(1)->badgeWidth(), 24);
}

TEST_F(CarouselViewTest, ACardScrolledAwayDuringTheStarAnimationIsNotMarked)
{
    test::firePayload("carousel-cards");
    test::BusSpy spy({EventType::uiSetCardAsPreferred});
    test::LogCapture logs;
    CarouselCell* cell = cellAt(0);
    ASSERT_NE(cell, nullptr);
    tapStar(window.get(), cell);
    clock.advance(seconds(0.5));
    drag(-380); // the bank card leaves the screen; its cell serves another card
    drag(-380);
    settle();
    clock.advance(seconds(2));
    EXPECT_TRUE(spy.empty());
    EXPECT_TRUE(logs.contains("Star tap dropped"));
    const auto& preferred = State::shared()->mutationState()->preferredFundingOption();
    EXPECT_TRUE(!preferred || preferred->id() != "FO-BANK");
    EXPECT_FALSE(carousel->datasource()->fiList()[0]->preferred());
}

} // namespace
} // namespace molvan
