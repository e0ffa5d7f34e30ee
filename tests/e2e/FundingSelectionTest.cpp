// The buyer's card choice on the carousel reaching the approve request, as the sandbox records it.
#include "CheckoutRun.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"
#include "support/Pump.h"
#include "models/funding/FundingOption.h"
#include "ui/funding/CarouselCell.h"
#include "ui/funding/CarouselDataSource.h"
#include "ui/funding/CarouselPreferredView.h"
#include "ui/funding/CarouselView.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace molvan::e2e {
namespace {

using namespace std::chrono_literals;

TEST(FundingSelection, TheStarredCardIsThePreferredOptionOfTheApproval)
{
    CheckoutRun run;
    run.start("carousel-cards");
    ASSERT_TRUE(run.waitForHome());

    // The carousel as the buyer sees it, with the payload the checkout received.
    QWidget window;
    window.setObjectName("CarouselWindow");
    window.resize(390, 200);
    auto* carousel = new CarouselView(&window);
    ui::setFrame(carousel, QRectF(0, 20, 390, carousel->desiredHeight()));
    window.show();
    ui::CollectionView* strip = carousel->collectionView();
    ASSERT_EQ(strip->numberOfItems(), 8);

    // Swipe to the Mastercard (two drags of two cards... then one back), then tap its star.
    const QPoint middle = strip->mapTo(&window, QPoint(195, 74));
    auto drag = [&](int fromX, int toX) {
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(fromX, middle.y()), 0);
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(window.windowHandle(), QPoint(fromX + (toX - fromX) * i / 6, middle.y()), 30);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(toX, middle.y()), 300);
        test::pumpUntil([] { return false; }, 900ms); // comes to rest and settles
    };
    drag(385, 5);
    drag(385, 5);
    ASSERT_EQ(carousel->lastFiIndex(), 4);
    auto* cell = static_cast<CarouselCell*>(strip->cellForItem(4));
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->model()->data()->id(), "FO-MC");
    QWidget* star = cell->preferredView()->starTappedGestureView();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, star->mapTo(&window, star->rect().center()));
    ASSERT_TRUE(test::pumpUntil([&] { return carousel->datasource()->fiList()[4]->preferred(); }, 5s));

    run.continueOnHome();
    ASSERT_TRUE(run.waitForOutcome());
    ASSERT_EQ(run.host.approvals.size(), 1u);
    const auto requests = run.requests();
    ASSERT_FALSE(requests.empty());
    const auto& approve = requests.back();
    ASSERT_EQ(approve.value("operation", ""), "APPROVE_PAYMENT");
    EXPECT_EQ(approve["json"]["variables"].value("preferredFundingOptionId", ""), "FO-MC");
    EXPECT_FALSE(approve["json"]["variables"].value("selectedPlanId", "").empty());

    // The pictures came from the sandbox, with nothing of the session on them.
    int pictures = 0;
    for (const auto& entry : run.server().state().requests()) {
        if (!entry.value("path", std::string()).starts_with("/images/"))
            continue;
        ++pictures;
        EXPECT_FALSE(CheckoutRun::header(entry, "x-molvan-internal-euat"));
        EXPECT_FALSE(CheckoutRun::header(entry, "molvan-client-context"));
    }
    EXPECT_GE(pictures, 2);
}

} // namespace
} // namespace molvan::e2e
