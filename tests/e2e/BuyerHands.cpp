#include "BuyerHands.h"

#include "CheckoutRun.h"

#include "lifecycle/State.h"
#include "models/funding/FundingOption.h"
#include "platform/ui/AlertDialog.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"
#include "support/Pump.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/funding/CTAButton.h"
#include "ui/funding/CarouselCell.h"
#include "ui/funding/CarouselDataSource.h"
#include "ui/funding/CarouselFlowLayout.h"
#include "ui/funding/CarouselView.h"
#include "ui/funding/SplitBalanceRow.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/paysheet/PaysheetViewController.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QWindow>

#include <gtest/gtest.h>

namespace molvan::e2e {

namespace {

using namespace std::chrono_literals;

bool onScreen(const QWidget* widget, const QWidget* window)
{
    if (!widget->isVisibleTo(window) || widget->width() <= 1 || widget->height() <= 1)
        return false;
    return QRect(widget->mapTo(window, QPoint()), widget->size()).intersects(window->rect());
}

} // namespace

std::vector<QWidget*> BuyerHands::allShown(const QString& name, QWidget* within) const
{
    std::vector<QWidget*> out;
    QWidget* root = within ? within : m_window.data();
    if (!root || !m_window)
        return out;
    for (QWidget* w : root->findChildren<QWidget*>(name))
        if (onScreen(w, m_window))
            out.push_back(w);
    return out;
}

QWidget* BuyerHands::shown(const QString& name, QWidget* within) const
{
    const auto all = allShown(name, within);
    return all.empty() ? nullptr : all.front();
}

void BuyerHands::tapAt(QPoint where) const
{
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, where);
    test::pumpEvents();
}

void BuyerHands::tap(QWidget* target, std::optional<QPoint> local) const
{
    if (!target) {
        ADD_FAILURE() << "nothing to tap";
        return;
    }
    if (!m_window || !m_window->isAncestorOf(target)) {
        ADD_FAILURE() << target->objectName().toStdString() << " is not on the window";
        return;
    }
    tapAt(target->mapTo(m_window, local.value_or(target->rect().center())));
}

void BuyerHands::drag(QWidget* over, int points, std::optional<QPoint> from) const
{
    if (!over) {
        ADD_FAILURE() << "nothing to drag on";
        return;
    }
    QWindow* handle = m_window->windowHandle();
    const QPoint start = over->mapTo(m_window, from.value_or(over->rect().center()));
    const QPoint end = start - QPoint(0, points);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
    constexpr int moves = 8;
    for (int i = 1; i <= moves; ++i)
        QTest::mouseMove(handle, start + (end - start) * i / moves, 30);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, end, 300);
    test::pumpEvents();
}

void BuyerHands::wheel(QWidget* over, int notches) const
{
    if (!over) {
        ADD_FAILURE() << "nothing to turn the wheel over";
        return;
    }
    // Each notch given to the window as the platform gives it: spontaneous, so it travels up from
    // whatever lies under the pointer to the first view that takes it (sendEvent would mark it as the
    // program's own, which stays with the view under the pointer).
    const QPoint at = over->mapTo(m_window, over->rect().center());
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent turn(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&turn);
        QCoreApplication::instance()->notify(m_window->windowHandle(), &turn);
        test::pumpEvents();
    }
}

CarouselView* BuyerHands::carousel() const
{
    return shownAs<CarouselView>(QStringLiteral("CarouselView"));
}

CTAButton* BuyerHands::callToAction() const
{
    for (const char* name : {"CTAButton", "PaysheetCTAButton", "ctaButton"})
        if (auto* cta = shownAs<CTAButton>(QString::fromLatin1(name)))
            return cta;
    return nullptr;
}

CarouselCell* BuyerHands::cardCell(int index) const
{
    CarouselView* view = carousel();
    return view ? qobject_cast<CarouselCell*>(view->collectionView()->cellForItem(index)) : nullptr;
}

std::string BuyerHands::centredOptionId() const
{
    CarouselView* view = carousel();
    if (!view)
        return {};
    ui::CollectionView* strip = view->collectionView();
    const auto index = strip->indexForItem(QPointF(strip->width() / 2.0, strip->height() / 2.0));
    if (!index)
        return {};
    const auto card = view->datasource()->card(*index);
    return card && card->data() ? card->data()->id().value_or("") : std::string();
}

void BuyerHands::swipeCards(int points) const
{
    CarouselView* view = carousel();
    if (!view) {
        ADD_FAILURE() << "no carousel on screen";
        return;
    }
    ui::CollectionView* strip = view->collectionView();
    QWindow* handle = m_window->windowHandle();
    const QPoint middle = strip->mapTo(m_window, QPoint(strip->width() / 2, strip->height() / 2));
    // The finger starts on the side it moves away from, so the whole drag stays on the strip.
    const QPoint from = middle + QPoint(points / 2, 0);
    const QPoint to = middle - QPoint(points - points / 2, 0);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    constexpr int moves = 8;
    for (int i = 1; i <= moves; ++i)
        QTest::mouseMove(handle, from + (to - from) * i / moves, 30);
    // Held still before lifting (the events' own clock): a drag, not a fling.
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, to, 300);
    // The strip glides to its snap and, once it has been still for the settle delay, selects the card
    // in the middle; the rows that follow that card play in.
    settle();
}

bool BuyerHands::swipeToCard(int index) const
{
    CarouselView* view = carousel();
    if (!view)
        return false;
    const double pitch = view->customLayout()->itemSize.width() + view->customLayout()->minimumLineSpacing;
    for (int tries = 0; tries < 12 && view->lastFiIndex() != index; ++tries)
        swipeCards(view->lastFiIndex() < index ? int(pitch) : -int(pitch));
    return view->lastFiIndex() == index;
}

bool BuyerHands::swipeOverTo(int index) const
{
    const bool there = swipeToCard(std::max(index, 1)) && swipeToCard(index);
    settle();
    return there;
}

bool startAtHome(CheckoutRun& run, const std::string& fixture)
{
    run.start(fixture);
    if (!run.waitForHome())
        return false;
    BuyerHands::settle();
    return true;
}

nlohmann::json payOnce(CheckoutRun& run)
{
    const BuyerHands hands(run.window());
    CTAButton* cta = hands.callToAction();
    if (!cta) {
        ADD_FAILURE() << "no call-to-action on the home page";
        return nlohmann::json::object();
    }
    hands.tap(cta);
    const bool ended = run.waitForOutcome();
    EXPECT_TRUE(ended) << "the checkout did not end";
    EXPECT_EQ(run.host.outcomes(), 1);
    EXPECT_EQ(run.host.approvals.size(), 1u);
    const std::vector<std::string> expected{"GET_USER_AND_CHECKOUT_SESSION", "APPROVE_PAYMENT"};
    EXPECT_EQ(run.operations(), expected);
    if (!ended || run.host.approvals.size() != 1 || run.operations() != expected)
        return nlohmann::json::object();
    return run.requests().back()["json"]["variables"];
}

void BuyerHands::answer(const QString& title)
{
    ui::AlertDialog* dialog = nullptr;
    const bool asked = test::pumpUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<ui::AlertDialog*>(top); d && d->isVisible())
                dialog = d;
        return dialog != nullptr;
    });
    if (!asked) {
        ADD_FAILURE() << "no question came up";
        return;
    }
    const auto titles = dialog->actionTitles();
    const auto it = std::find(titles.begin(), titles.end(), title);
    QWidget* button = it == titles.end() ? nullptr
                                         : dialog->findChild<QWidget*>(QStringLiteral("AlertAction%1").arg(it - titles.begin()));
    if (!button) {
        ADD_FAILURE() << "the question has no " << title.toStdString();
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    test::pumpEvents();
}

bool BuyerHands::stripAtRest(const CarouselView* carousel)
{
    const ui::CollectionView* strip = carousel->collectionView();
    const auto centred = strip->indexForItem(QPointF(strip->width() / 2.0, strip->height() / 2.0));
    if (!centred || *centred != carousel->lastFiIndex())
        return false;
    for (const auto& attributes : strip->visibleAttributes())
        if (attributes.index == *centred)
            return std::abs(attributes.frame.center().x() - strip->contentOffset() - strip->width() / 2.0) <= 0.5;
    return false;
}

bool BuyerHands::atRest()
{
    const auto sheet = std::dynamic_pointer_cast<PaysheetViewController>(State::shared()->paysheetViewController());
    if (!sheet || !sheet->isViewLoaded())
        return true;
    QWidget* root = sheet->view();
    // Faded in over the host, no page change playing, no web page sliding.
    if (ui::alpha(root) < 1.0 || sheet->isChangingPage())
        return false;
    if (QWidget* web = sheet->webChild(); web && !ui::translation(web).isNull())
        return false;
    const auto shown = [](const QWidget* w) { return w->isVisible(); };
    for (const CarouselView* carousel : root->findChildren<CarouselView*>())
        if (shown(carousel) && !stripAtRest(carousel))
            return false;
    for (const CarouselCell* cell : root->findChildren<CarouselCell*>())
        if (shown(cell) && cell->starIsAnimating())
            return false;
    for (const SplitBalanceRow* row : root->findChildren<SplitBalanceRow*>())
        if (shown(row) && !ui::translation(row->alertBox()).isNull())
            return false;
    for (const ProfileImageBubble* bubble : root->findChildren<ProfileImageBubble*>())
        if (shown(bubble) && bubble->fadeProgress() < 1.0)
            return false;
    return true;
}

void BuyerHands::settle()
{
    // At rest on two checks with the main queue's work run between them: what one state change sets
    // off on a later turn (the rows that follow a selected card) has begun by the second.
    int calm = 0;
    const bool rested = test::pumpUntil(
        [&] {
            calm = atRest() ? calm + 1 : 0;
            return calm >= 2;
        },
        restBound);
    if (!rested)
        ADD_FAILURE() << "the sheet never came to rest";
}

bool BuyerHands::waitForPage(const QString& id)
{
    const bool reached = test::pumpUntil([&] { return Paysheet::currentPageIfAny()->id() == id; });
    settle();
    return reached;
}

} // namespace molvan::e2e
