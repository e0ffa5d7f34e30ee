// The sheet in a desktop's window: laid over a host window of any size on a larger screen, it takes the
// window's width, and every text gets the room it needs at the width it is given, also after the buyer
// resizes the window while the sheet is up. The program's CTest entry for these runs on a 1280x900
// screen, so a layout that read the monitor instead of the window would show here.
#include "BuyerHands.h"
#include "CheckoutRun.h"

#include "support/Screenshots.h"
#include "ui/currency/SpacedTextLabel.h"
#include "ui/funding/CarouselView.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace molvan::e2e {
namespace {

QRect inWindow(QWidget* window, const QWidget* widget)
{
    return QRect(widget->mapTo(window, QPoint()), widget->size());
}

// Some of the label shows: not wholly cut away by an ancestor (a balance row's alert waiting beside its
// row, a row scrolled out of its table).
bool seen(QWidget* window, const QWidget* label)
{
    QRect visible = inWindow(window, label);
    for (const QWidget* p = label->parentWidget(); p && p != window; p = p->parentWidget())
        visible &= inWindow(window, p);
    return !visible.isEmpty();
}

bool insideCarousel(const QWidget* widget)
{
    for (const QWidget* p = widget; p; p = p->parentWidget())
        if (qobject_cast<const CarouselView*>(p))
            return true;
    return false;
}

// The height the label's text needs at the label's width, as the label draws it.
int neededHeight(const QLabel* label)
{
    if (const auto* spaced = qobject_cast<const SpacedTextLabel*>(label); spaced && spaced->lineSpacing() > 0)
        return int(std::ceil(spaced->spacedHeight(label->width())));
    return label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
}

// Every text the sheet shows (the carousel's peeking cards aside, which are cut on purpose, and what is
// wholly cut away): as tall as
// its text needs at its width, inside its row, within the window, and clear of the other texts of its
// row.
void expectTextsFit(QWidget* window, const std::string& where)
{
    SCOPED_TRACE(where);
    QWidget* sheet = BuyerHands(window).shown(QStringLiteral("PaysheetRootView"));
    ASSERT_NE(sheet, nullptr);
    std::vector<QLabel*> texts;
    for (QLabel* label : sheet->findChildren<QLabel*>())
        if (label->isVisibleTo(window) && !label->text().isEmpty() && label->width() > 0 && !insideCarousel(label)
            && seen(window, label))
            texts.push_back(label);
    ASSERT_FALSE(texts.empty());
    for (QLabel* label : texts) {
        SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() + "\"");
        EXPECT_GE(label->height() + 1, neededHeight(label)) << "width " << label->width();
        QWidget* row = label->parentWidget();
        EXPECT_LE(label->geometry().right(), row->width()) << "wider than its row " << row->objectName().toStdString()
                                                           << " (" << row->width() << ")";
        EXPECT_LE(inWindow(window, label).right(), window->width());
        for (QLabel* other : texts)
            if (other != label && other->parentWidget() == row) {
                EXPECT_FALSE(label->geometry().intersects(other->geometry().adjusted(1, 1, -1, -1))) << "over " << other->objectName().toStdString();
            }
    }
    // The panel spans the window it is laid over.
    QWidget* panel = BuyerHands(window).shown(QStringLiteral("checkoutBackground"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), window->width());
}

// The pages with the longest texts of the whole checkout, each checked where it shows.
void visitPages(CheckoutRun& run, const std::string& size)
{
    QWidget* window = run.window();
    BuyerHands hands(window);
    expectTextsFit(window, size + " home");
    test::saveScreenshot(window, QString::fromStdString("desktop-" + size + "-home"));

    hands.tap(hands.shown(QStringLiteral("CurrencyView")));
    ASSERT_TRUE(BuyerHands::waitForPage(QStringLiteral("CurrencyConversionPage")));
    BuyerHands::settle();
    expectTextsFit(window, size + " currency options");
    test::saveScreenshot(window, QString::fromStdString("desktop-" + size + "-currency-options"));
    hands.tap(hands.shown(QStringLiteral("BackAction")));
    ASSERT_TRUE(BuyerHands::waitForPage(QStringLiteral("HomePage")));

    hands.tap(hands.shown(QStringLiteral("ShippingView")));
    ASSERT_TRUE(BuyerHands::waitForPage(QStringLiteral("ShippingDetailsPage")));
    BuyerHands::settle();
    expectTextsFit(window, size + " address list");
    hands.tap(hands.shown(QStringLiteral("BackAction")));
    ASSERT_TRUE(BuyerHands::waitForPage(QStringLiteral("HomePage")));

    hands.tap(hands.shown(QStringLiteral("amountLabel")));
    BuyerHands::settle();
    ASSERT_NE(hands.shown(QStringLiteral("CartDetailsView")), nullptr);
    expectTextsFit(window, size + " cart");
    test::saveScreenshot(window, QString::fromStdString("desktop-" + size + "-cart"));
    hands.tap(hands.shown(QStringLiteral("amountLabel")));
    BuyerHands::settle();
}

std::string named(QSize size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

class DesktopWindows : public ::testing::TestWithParam<QSize> {};

INSTANTIATE_TEST_SUITE_P(HostWindows, DesktopWindows, ::testing::Values(QSize(390, 844), QSize(600, 900), QSize(1000, 800)),
    [](const auto& testInfo) { return named(testInfo.param); });

TEST_P(DesktopWindows, EveryTextFitsInTheSheetOverTheWindow)
{
    CheckoutRun run;
    run.window()->resize(GetParam());
    ASSERT_TRUE(startAtHome(run, "whole-checkout"));
    BuyerHands::settle();
    visitPages(run, named(GetParam()));
    run.cancel();
    ASSERT_TRUE(run.waitForOutcome());
}

TEST(DesktopWindowResized, TheSheetFollowsTheWindowWhileItIsUp)
{
    CheckoutRun run;
    ASSERT_TRUE(startAtHome(run, "whole-checkout"));
    BuyerHands::settle();
    for (const QSize size : {QSize(1000, 800), QSize(600, 900), QSize(390, 844)}) {
        run.window()->resize(size);
        BuyerHands::settle();
        visitPages(run, "resized-to-" + named(size));
    }
    run.cancel();
    ASSERT_TRUE(run.waitForOutcome());
}

} // namespace
} // namespace molvan::e2e
