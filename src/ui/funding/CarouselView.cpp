#include "ui/funding/CarouselView.h"

#include "analytics/Analytics.h"
#include "analytics/TrackUser.h"
#include "events/Events.h"
#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "ui/funding/CarouselCell.h"
#include "ui/funding/CarouselDataSource.h"
#include "ui/paysheet/Paysheet.h"

#include <QPointer>

namespace molvan {

CarouselView::CarouselView(QWidget* parent)
    : QWidget(parent)
    , m_datasource(CarouselDataSource::create())
    , m_customLayout(std::make_shared<CarouselFlowLayout>())
{
    ui::setTypeName(this, typeId());
    setObjectName(QStringLiteral("CarouselView"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_collectionView = new ui::CollectionView(this);
    m_collectionView->setObjectName(QStringLiteral("carouselCollectionView"));
    m_collectionView->setLayout(m_customLayout);
    m_collectionView->setCellOutsets(CarouselCell::overhang());
    m_datasource->setCarouselView(this);
    std::weak_ptr<CarouselDataSource> source = m_datasource;
    QPointer<CarouselView> self(this);
    m_collectionView->setDataSource({
        .numberOfItems = [source] { auto s = source.lock(); return s ? s->numberOfItems() : 0; },
        .cellForItem = [source](ui::CollectionView& view, int index) -> QWidget* {
            auto s = source.lock();
            return s ? s->cellForItem(view, index) : nullptr;
        },
        .didScroll = [self] { if (self) self->scrollViewDidScroll(); },
        .didEndScrollingAnimation = [self] { if (self) self->scrollViewDidEndScrollingAnimation(); },
        .prepareForReuse = [](QWidget* cell) { static_cast<CarouselCell*>(cell)->prepareForReuse(); },
        .didSelectItem = [self](int index) { if (self) self->didSelectItem(index); },
    });
    resize(int(ui::Screen::bounds().width()), int(desiredHeight()));
    reload();
}

CarouselView::~CarouselView()
{
    cancelPendingSettle();
    // The data source outlives the view while the bus holds it; it must not reach back.
    m_datasource->setCarouselView(nullptr);
}

double CarouselView::desiredHeight()
{
    const double grid = Paysheet::config().gridSize;
    return 3 * grid + m_customLayout->itemSize.height() + 3 * grid;
}

void CarouselView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_customLayout->prepare(size());
    ui::setFrame(m_collectionView, QRectF(QPointF(0, 0), QSizeF(size())));
    m_collectionView->reloadData();
}

void CarouselView::reload()
{
    m_customLayout->prepare(size());
    m_collectionView->reloadData();
}

void CarouselView::reconfigureItem(int index)
{
    auto* cell = static_cast<CarouselCell*>(m_collectionView->cellForItem(index));
    if (auto card = m_datasource->card(index); cell && card)
        cell->configure(card, index);
}

std::optional<int> CarouselView::indexAtCentre() const
{
    return m_collectionView->indexForItem(QPointF(m_collectionView->width() / 2.0, m_collectionView->height() / 2.0));
}

void CarouselView::updateCenteredFI()
{
    const auto index = indexAtCentre();
    if (!index)
        return;
    const auto card = m_datasource->card(*index);
    if (!card || *index == m_lastCenteredIndex)
        return;
    m_lastCenteredIndex = *index;
    Events::fire(EventTypeData::FICentered{.index = *index, .model = card});
}

void CarouselView::didSelectItem(int index)
{
    m_collectionView->scrollToItem(index, true);
}

void CarouselView::cancelPendingSettle()
{
    auto& scheduler = platform::Scheduler::current();
    if (m_pendingSettle)
        scheduler.cancel(std::exchange(m_pendingSettle, 0));
    ++m_selectTurn; // a select already on its way to the main queue finds it has been called off
}

void CarouselView::scrollViewDidScroll()
{
    cancelPendingSettle();
    QPointer<CarouselView> self(this);
    m_pendingSettle = platform::Scheduler::current().schedule(platform::seconds(settleDelay), [self] {
        if (!self)
            return;
        self->m_pendingSettle = 0;
        self->scrollViewDidEndScrollingAnimation();
    });
    updateCenteredFI();
}

void CarouselView::scrollViewDidEndScrollingAnimation()
{
    cancelPendingSettle();
    QPointer<CarouselView> self(this);
    // On a later turn, so a settle that a scroll callback triggered finishes that callback first.
    dispatch::onMain(
        [self, turn = m_selectTurn] {
            if (!self || self->m_selectTurn != turn)
                return;
            self->selectFIIfNeeded();
        },
        dispatch::Turn::later);
}

void CarouselView::selectFIIfNeeded()
{
    const auto index = indexAtCentre();
    if (!index)
        return;
    const int i = *index;
    const auto card = m_datasource->card(i);
    if (!card)
        return;
    m_collectionView->scrollToItem(i, true);
    if (i == m_lastFiIndex)
        return;
    TrackUser::scrollCarousel(m_lastFiIndex < i, CodeLocation::here("selectFIIfNeeded(with:)"));
    if (i == m_datasource->numberOfItems() - 1) {
        const auto& selections = State::shared()->mutationState();
        const bool payNow = selections && selections->payMode() == PayMode::payNow;
        Analytics::trackImpression(payNow ? TrackingEventName::addCardButtonShownPaynow : TrackingEventName::addCardButtonShownContinue,
            CodeLocation::here("selectFIIfNeeded(with:)"), TrackingOutcome::shown, TrackingState::review, std::nullopt,
            TrackingViewName::reviewYourInformationScreen, TrackingViewName::addCardButtonView);
    }
    Events::fire(EventTypeData::FISelected{.index = i, .model = card});
    m_lastFiIndex = i;
}

} // namespace molvan
