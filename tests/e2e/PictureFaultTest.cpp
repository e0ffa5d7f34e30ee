// The carousel's card pictures failing every way a fetch fails: the buyer still sees every card, swipes
// and pays, and the host hears exactly one approval. A picture is decoration; it never ends a session.
#include "BuyerHands.h"
#include "CheckoutRun.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"
#include "support/Pump.h"
#include "ui/funding/CarouselImageCache.h"
#include "ui/funding/CarouselView.h"

#include <QDir>

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <iostream>

namespace molvan::e2e {
namespace {

using namespace std::chrono_literals;

// The pictures the carousel fixture's cards show, as the sandbox serves them.
const char* const picturePaths[] = {"/images/card-night.png", "/images/card-sand.png"};

struct PictureFault {
    const char* name;
    void (*shape)(sandbox::Fault&);
};

const PictureFault pictureFaults[] = {
    {"HTTP 500", [](sandbox::Fault& f) { f.status = 500; }},
    {"malformed body", [](sandbox::Fault& f) { f.malformed = true; }},
    {"empty body", [](sandbox::Fault& f) { f.emptyBody = true; }},
    {"dropped connection", [](sandbox::Fault& f) { f.drop = true; }},
    {"slow but in time", [](sandbox::Fault& f) { f.delayMs = 300; }},
};

struct Cell {
    int approvals = 0;
    int cancels = 0;
    int errors = 0;
    int cardsShown = 0;
    int picturesFaulted = 0;
    bool ended = false;
};

Cell play(const PictureFault& kind)
{
    // A picture kept from an earlier run would never be asked for again.
    if (const auto folder = CarouselImageCache::folder())
        QDir(*folder).removeRecursively();
    CheckoutRun run;
    for (const char* path : picturePaths) {
        sandbox::Fault f;
        f.path = path;
        f.times = -1;
        kind.shape(f);
        run.server().state().addFault(f);
    }
    run.start("carousel-cards");
    Cell cell;
    if (!run.waitForHome())
        return cell;

    QWidget window;
    window.setObjectName("CarouselWindow");
    window.resize(390, 200);
    auto* carousel = new CarouselView(&window);
    ui::setFrame(carousel, QRectF(0, 20, 390, carousel->desiredHeight()));
    window.show();
    ui::CollectionView* strip = carousel->collectionView();
    cell.cardsShown = strip->numberOfItems();

    // Every picture asked for and answered (or failed), then one swipe to the next card.
    auto picturesAnswered = [&] {
        int answered = 0;
        for (const auto& entry : run.server().state().requests())
            if (entry.value("path", std::string()).starts_with("/images/") && entry.contains("fault"))
                ++answered;
        return answered;
    };
    test::pumpUntil([&] { return picturesAnswered() >= 2; }, 5s);
    test::pumpUntil([] { return false; }, 500ms);
    const QPoint middle = strip->mapTo(&window, QPoint(195, 74));
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(300, middle.y()), 0);
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(window.windowHandle(), QPoint(300 - 200 * i / 6, middle.y()), 30);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, middle.y()), 300);
    EXPECT_TRUE(test::pumpUntil([&] { return BuyerHands::stripAtRest(carousel); }, BuyerHands::restBound))
        << "the strip never came to rest";

    run.continueOnHome();
    run.continueOnHome(); // a double tap pays once
    cell.ended = run.waitForOutcome();
    cell.approvals = int(run.host.approvals.size());
    cell.cancels = run.host.cancels;
    cell.errors = int(run.host.errors.size());
    cell.picturesFaulted = picturesAnswered();
    return cell;
}

TEST(PictureFaults, EveryCardStaysAndTheBuyerPaysOnce)
{
    std::ostringstream table;
    table << std::left << std::setw(22) << "card pictures" << std::setw(8) << "cards" << std::setw(10) << "faulted"
          << "outcome\n";
    for (const PictureFault& kind : pictureFaults) {
        SCOPED_TRACE(kind.name);
        const Cell cell = play(kind);
        EXPECT_TRUE(cell.ended) << "the session did not end";
        EXPECT_EQ(cell.cardsShown, 8);
        EXPECT_GE(cell.picturesFaulted, 2) << "the fault never met a picture request";
        EXPECT_EQ(cell.approvals, 1);
        EXPECT_EQ(cell.cancels + cell.errors, 0);
        const bool one = cell.ended && cell.approvals + cell.cancels + cell.errors == 1;
        table << std::setw(22) << kind.name << std::setw(8) << cell.cardsShown << std::setw(10) << cell.picturesFaulted
              << (one && cell.approvals == 1 ? "one outcome (approve), no hang" : "FAULT") << "\n";
    }
    std::cout << table.str();
}

} // namespace
} // namespace molvan::e2e
