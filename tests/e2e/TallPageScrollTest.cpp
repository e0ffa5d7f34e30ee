// Pages taller than the sheet can grow on a short screen: the rows keep their own heights and the buyer
// scrolls them by dragging or with the wheel, between bars that stay where they are; a drag is never
// taken for a tap on the row it ends on.
#include "BuyerHands.h"
#include "CheckoutRun.h"
#include "LightAndDark.h"

#include "support/Pump.h"
#include "support/Screenshots.h"
#include "platform/ui/CollectionView.h"
#include "ui/details/ShippingView.h"
#include "ui/funding/CarouselFlowLayout.h"
#include "ui/funding/CarouselView.h"
#include "ui/paysheet/ContentView.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/paysheet/PaysheetContainerView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QPointer>

#include <gtest/gtest.h>

namespace molvan::e2e {
namespace {

// The checkout in a host window of that size (the sheet's screen) for the test's length.
class ShortScreen {
public:
    ShortScreen(QWidget* window, QSize size)
        : m_window(window)
        , m_size(window->size())
    {
        window->resize(size);
    }
    ~ShortScreen()
    {
        if (m_window)
            m_window->resize(m_size);
    }
    ShortScreen(const ShortScreen&) = delete;
    ShortScreen& operator=(const ShortScreen&) = delete;

private:
    QPointer<QWidget> m_window;
    QSize m_size;
};

constexpr QSize shortScreen(390, 600);

QRect inWindow(QWidget* window, const QWidget* widget)
{
    return QRect(widget->mapTo(window, QPoint()), widget->size());
}

// Every row stands as tall as its view asks, whatever room the sheet has.
void expectNaturalRowHeights(PaysheetContainerView* container)
{
    const auto views = container->viewModel().views();
    ASSERT_EQ(std::size_t(container->numberOfRows()), views.size());
    for (int row = 0; row < container->numberOfRows(); ++row) {
        ContentView* view = views[std::size_t(row)].get();
        QWidget* cell = container->cellForRow(row);
        ASSERT_NE(cell, nullptr);
        SCOPED_TRACE(view->contentView()->objectName().toStdString());
        const double natural = view->isVisible() ? view->desiredHeight() : 0.0;
        EXPECT_DOUBLE_EQ(cell->height(), std::round(natural));
        if (natural > 0) {
            EXPECT_EQ(view->contentView()->height(), cell->height());
        }
    }
}

// `row` lies below the visible rows until the buyer drags them up, a table's height less a margin at a
// time, as far as they go; then it shows whole.
void scrollIntoViewByDrags(const BuyerHands& hands, PaysheetContainerView* container, QWidget* row)
{
    QWidget* window = hands.window();
    const QRect visible = inWindow(window, container);
    EXPECT_FALSE(visible.contains(inWindow(window, row)));
    for (int tries = 0; tries < 12 && container->contentOffset() < container->maximumContentOffset(); ++tries)
        hands.drag(container, container->height() - 40);
    EXPECT_EQ(container->contentOffset(), container->maximumContentOffset());
    EXPECT_TRUE(visible.contains(inWindow(window, row)));
    EXPECT_EQ(inWindow(window, container), visible);
}

// A checkout on the short screen, started and at its home page.
class TallPages : public LightAndDark {
protected:
    void start(const std::string& fixture)
    {
        ASSERT_TRUE(startAtHome(run, fixture));
        m_container = qobject_cast<PaysheetContainerView*>(hands.shown("PaysheetContainerView"));
        ASSERT_NE(m_container, nullptr);
    }
    [[nodiscard]] PaysheetContainerView* container() const { return m_container; }

    CheckoutRun run;
    ShortScreen screen {run.window(), shortScreen};
    QWidget* window = run.window();
    BuyerHands hands {run.window()};

private:
    PaysheetContainerView* m_container = nullptr;
};
MOLVAN_LIGHT_AND_DARK(TallPages);

TEST_P(TallPages, TheOpenCartScrollsUnderTheBarsKeepsItsRowHeightsAndTheBuyerPays)
{
    start("cart-twelve-items");
    PaysheetContainerView* container = this->container();

    // The home page fits: a drag moves nothing.
    EXPECT_EQ(container->maximumContentOffset(), 0);
    hands.drag(container, 60);
    EXPECT_EQ(container->contentOffset(), 0);

    // The cart, opened from the amount, is taller than the sheet at its tallest.
    hands.tap(hands.shown("amountLabel"));
    BuyerHands::settle();
    ASSERT_NE(hands.shown("CartDetailsView"), nullptr);
    QWidget* panel = hands.shown("checkoutBackground");
    ASSERT_NE(panel, nullptr);
    EXPECT_DOUBLE_EQ(panel->height(), std::round(shortScreen.height() - Paysheet::config().topMargin));
    expectNaturalRowHeights(container);
    ASSERT_GT(container->maximumContentOffset(), 0);
    EXPECT_DOUBLE_EQ(container->maximumContentOffset(), container->contentHeight() - container->height());

    // The bars hold the sheet's top and bottom; the call-to-action shows whole above the bottom edge.
    QWidget* header = hands.shown("PaysheetHeaderView");
    QWidget* footer = hands.shown("PaysheetFooterView");
    QWidget* cta = hands.shown("CTAButton");
    ASSERT_TRUE(header && footer && cta);
    const QRect headerAt = inWindow(window, header);
    const QRect ctaAt = inWindow(window, cta);
    EXPECT_EQ(inWindow(window, container).top(), headerAt.bottom() + 1);
    EXPECT_EQ(inWindow(window, container).bottom() + 1, inWindow(window, footer).top());
    EXPECT_EQ(inWindow(window, footer).bottom(), window->rect().bottom());
    EXPECT_TRUE(window->rect().contains(ctaAt));

    // The last row (the address) lies below the visible rows until the buyer drags them up.
    QWidget* address = container->findChild<ShippingView*>("ShippingView");
    ASSERT_NE(address, nullptr);
    EXPECT_FALSE(inWindow(window, container).intersects(inWindow(window, address)));
    scrollIntoViewByDrags(hands, container, address);
    // Scrolling moved the rows only: their heights, the bars and the button stay.
    expectNaturalRowHeights(container);
    EXPECT_EQ(inWindow(window, header), headerAt);
    EXPECT_EQ(inWindow(window, cta), ctaAt);
    test::saveScreenshot(window, shot("tall-cart-scrolled-to-the-end"));

    // A drag that begins and ends on the address row scrolls; it does not open the address list.
    const double before = container->contentOffset();
    hands.drag(address, -30, QPoint(address->width() / 2, 10));
    EXPECT_DOUBLE_EQ(container->contentOffset(), before - 30);
    BuyerHands::settle();
    EXPECT_EQ(Paysheet::currentPageIfAny()->id().toStdString(), "HomePage");

    // The wheel takes the buyer back to the first item.
    hands.wheel(container, 20);
    EXPECT_EQ(container->contentOffset(), 0);
    test::saveScreenshot(window, shot("tall-cart-top"));

    const auto variables = payOnce(run);
    EXPECT_EQ(variables.value("selectedAddressId", ""), "ADDR-HOME");
}

TEST_P(TallPages, ALongAddressListScrollsAndTheAddressTappedAtItsEndIsTheOneApproved)
{
    start("nine-addresses");
    PaysheetContainerView* container = this->container();
    hands.tap(hands.shown("ShippingView"));
    ASSERT_TRUE(BuyerHands::waitForPage("ShippingDetailsPage"));
    QWidget* list = hands.shown("ShippingDetailsView");
    ASSERT_NE(list, nullptr);
    expectNaturalRowHeights(container);
    ASSERT_GT(container->maximumContentOffset(), 0);

    ShippingView* last = nullptr;
    for (auto* address : list->findChildren<ShippingView*>("ShippingView")) {
        EXPECT_DOUBLE_EQ(address->height(), std::round(address->desiredHeight()));
        if (address->findChild<QLabel*>("fullAddressLabel")->text().contains("Last Stop"))
            last = address;
    }
    ASSERT_NE(last, nullptr);

    // The finger starts on an address of the list, which scrolls the page it sits in; no address is
    // chosen by the drags.
    scrollIntoViewByDrags(hands, container, last);
    BuyerHands::settle();
    EXPECT_EQ(Paysheet::currentPageIfAny()->id().toStdString(), "ShippingDetailsPage");
    test::saveScreenshot(window, shot("tall-address-list-scrolled-to-the-end"));

    hands.tap(last);
    ASSERT_TRUE(BuyerHands::waitForPage("HomePage"));
    auto* chosen = qobject_cast<ShippingView*>(hands.shown("ShippingView"));
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->findChild<QLabel*>("fullAddressLabel")->text().contains("Last Stop"));
    run.continueOnHome();
    ASSERT_TRUE(run.waitForOutcome());
    ASSERT_EQ(run.host.approvals.size(), 1u);
    EXPECT_EQ(run.requests().back()["json"]["variables"].value("selectedAddressId", ""), "ADDR-LAST");
}

// Scrolls the rows so `widget` sits in the middle of the table.
void centre(PaysheetContainerView* container, QWidget* widget)
{
    const int below = widget->mapTo(container, widget->rect().center()).y() - container->height() / 2;
    container->setContentOffset(std::clamp(container->contentOffset() + below, 0.0, container->maximumContentOffset()));
}

// The home page on a screen so short that its rows scroll: the finger may start on any control of a row.
class TallHome : public TallPages {
protected:
    void SetUp() override
    {
        TallPages::SetUp();
        start("whole-checkout");
        ASSERT_GT(container()->maximumContentOffset(), 0);
    }
    // The currency row's button, scrolled to the middle of the rows; null when it is missing or not
    // shown whole there.
    QAbstractButton* currencyButtonInView()
    {
        auto* button = container()->findChild<QAbstractButton*>("currencyConversionButton");
        if (!button)
            return nullptr;
        centre(container(), button);
        return inWindow(window, container()).contains(inWindow(window, button)) ? button : nullptr;
    }
    ShortScreen tiny {window, tinyScreen};
    static constexpr QSize tinyScreen {390, 460};
};
MOLVAN_LIGHT_AND_DARK(TallHome);

TEST_P(TallHome, ADragFromAButtonScrollsThePageAndATapOnItStillClicksIt)
{
    PaysheetContainerView* container = this->container();
    QAbstractButton* button = currencyButtonInView();
    ASSERT_NE(button, nullptr);
    QSignalSpy clicks(button, &QAbstractButton::clicked);

    // Down by more than the drag distance and back up a little: the rows follow the finger all the way.
    const double before = container->contentOffset();
    hands.drag(button, -40);
    EXPECT_DOUBLE_EQ(container->contentOffset(), before - 40);
    hands.drag(button, 15);
    EXPECT_DOUBLE_EQ(container->contentOffset(), before - 25);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(button->isDown());
    BuyerHands::settle();
    EXPECT_EQ(Paysheet::currentPageIfAny()->id().toStdString(), "HomePage");

    // A finger that moves less than the drag distance taps: the button clicks, nothing scrolls.
    const double rested = container->contentOffset();
    ASSERT_TRUE(inWindow(window, container).contains(inWindow(window, button)));
    const int wobble = QApplication::startDragDistance() / 2;
    hands.drag(button, wobble);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_DOUBLE_EQ(container->contentOffset(), rested);
}

TEST_P(TallHome, TheCardStripSwipesSidewaysAndScrollsThePageUpAndDown)
{
    PaysheetContainerView* container = this->container();
    CarouselView* carousel = hands.carousel();
    ASSERT_NE(carousel, nullptr);
    ui::CollectionView* strip = carousel->collectionView();
    ASSERT_GT(strip->numberOfItems(), 2);
    centre(container, strip);
    ASSERT_TRUE(inWindow(window, container).contains(inWindow(window, strip).center()));
    const std::string first = hands.centredOptionId();

    // Sideways: the strip moves to the next card, the page stays where it was while the finger moves.
    const double pitch = carousel->customLayout()->itemSize.width() + carousel->customLayout()->minimumLineSpacing;
    const double pageAt = container->contentOffset();
    QWindow* handle = window->windowHandle();
    const QPoint middle = strip->mapTo(window, QPoint(strip->width() / 2, strip->height() / 2));
    const QPoint from = middle + QPoint(int(pitch) / 2, 0);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(handle, from - QPoint(int(pitch) * i / 8, 0), 30);
    EXPECT_DOUBLE_EQ(container->contentOffset(), pageAt);
    EXPECT_GT(strip->contentOffset(), 0);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from - QPoint(int(pitch), 0), 300);
    EXPECT_DOUBLE_EQ(container->contentOffset(), pageAt);
    EXPECT_FALSE(container->isFlinging());
    BuyerHands::settle();
    EXPECT_NE(hands.centredOptionId(), first);

    // Up and down: the page scrolls, the strip stays on its card and selects none.
    const std::string second = hands.centredOptionId();
    centre(container, strip);
    const double stripAt = strip->contentOffset();
    const double before = container->contentOffset();
    const int up = before + 30 <= container->maximumContentOffset() ? 30 : -30;
    hands.drag(strip, up, QPoint(strip->width() / 2, strip->height() / 2));
    EXPECT_DOUBLE_EQ(container->contentOffset(), before + up);
    BuyerHands::settle();
    EXPECT_EQ(hands.centredOptionId(), second);
    EXPECT_DOUBLE_EQ(strip->contentOffset(), stripAt);
    EXPECT_EQ(Paysheet::currentPageIfAny()->id().toStdString(), "HomePage");
}

TEST_P(TallHome, AFingerLetGoWhileMovingCoastsALittleAndStops)
{
    PaysheetContainerView* container = this->container();
    QAbstractButton* button = currencyButtonInView();
    ASSERT_NE(button, nullptr);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    const double before = container->contentOffset();

    // Down by 40 points in slow steps, then a quick further 20 as the finger lifts.
    QWindow* handle = window->windowHandle();
    const QPoint from = button->mapTo(window, button->rect().center());
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(handle, from + QPoint(0, 10 * i), 30);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 60), 10);
    EXPECT_TRUE(container->isFlinging());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !container->isFlinging(); }, 5000));

    // It went on past where the finger left it, by no more than half the table, and rests there.
    const double coasted = before - 60 - container->contentOffset();
    EXPECT_GT(coasted, 0);
    EXPECT_LE(coasted, container->height() / 2.0);
    const double rests = container->contentOffset();
    test::pumpEvents();
    EXPECT_DOUBLE_EQ(container->contentOffset(), rests);
    EXPECT_EQ(clicks.count(), 0);

    // A press stops a fling where it is.
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(handle, from - QPoint(0, 10 * i), 30);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 60), 10);
    ASSERT_TRUE(container->isFlinging());
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_FALSE(container->isFlinging());
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from, 300);
    test::pumpEvents();
}

} // namespace
} // namespace molvan::e2e
