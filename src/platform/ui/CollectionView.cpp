#include "platform/ui/CollectionView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace molvan::ui {

namespace {
constexpr double scrollDuration = 0.3;
// How long a fling runs on after the finger lifts, and how far at most (in items).
constexpr double flingTime = 0.15;
constexpr double flingItems = 1.5;
// A release later than this after the last move is no fling.
constexpr quint64 flingWindowMs = 100;
}

CollectionView::CollectionView(QWidget* parent)
    : QWidget(parent)
    , m_layout(std::make_shared<FlowLayout>())
{
    setAttribute(Qt::WA_TranslucentBackground);
}

CollectionView::~CollectionView()
{
    if (m_scroll)
        m_scroll->stop();
}

void CollectionView::setLayout(std::shared_ptr<FlowLayout> layout)
{
    m_layout = layout ? std::move(layout) : std::make_shared<FlowLayout>();
    layoutCells();
}

void CollectionView::setCellOutsets(const QMarginsF& outsets)
{
    m_cellOutsets = outsets;
    layoutCells();
}

void CollectionView::reloadData()
{
    for (auto& [index, cell] : std::map<int, QPointer<QWidget>>(m_visible))
        recycle(index);
    m_count = m_source.numberOfItems ? std::max(0, m_source.numberOfItems()) : 0;
    m_offset = std::clamp(m_offset, 0.0, maximumContentOffset());
    layoutCells();
}

QWidget* CollectionView::dequeueReusableCell(const QString& reuseIdentifier, const std::function<QWidget*()>& make)
{
    auto& pool = m_pool[reuseIdentifier];
    while (!pool.empty()) {
        QPointer<QWidget> cell = pool.back();
        pool.pop_back();
        if (!cell)
            continue;
        if (m_source.prepareForReuse)
            m_source.prepareForReuse(cell);
        return cell;
    }
    QWidget* cell = make ? make() : new QWidget;
    cell->setParent(this);
    m_reuseIds[cell] = reuseIdentifier;
    return cell;
}

void CollectionView::recycle(int index, Hide hide)
{
    auto it = m_visible.find(index);
    if (it == m_visible.end())
        return;
    QPointer<QWidget> cell = it->second;
    m_visible.erase(it);
    if (!cell)
        return;
    if (hide == Hide::now)
        cell->hide();
    m_pool[m_reuseIds[cell.data()]].push_back(cell);
}

double CollectionView::maximumContentOffset() const
{
    return std::max(0.0, m_layout->contentSize(m_count, height()).width() - width());
}

void CollectionView::applyOffset(double x)
{
    m_offset = x;
    layoutCells();
    if (m_source.didScroll)
        m_source.didScroll();
}

void CollectionView::setContentOffset(double x, bool animated)
{
    if (m_scroll) {
        auto running = std::move(m_scroll);
        running->stop();
    }
    x = std::clamp(x, 0.0, maximumContentOffset());
    if (animated && x == m_offset)
        return;
    if (!animated) {
        applyOffset(x);
        return;
    }
    const double from = m_offset;
    QPointer<CollectionView> self(this);
    m_scroll = Animation::run(
        platform::seconds(scrollDuration), Curve::easeInOut,
        [self, from, x](double p) {
            if (self)
                self->applyOffset(from + (x - from) * p);
        },
        [self](bool finished) {
            if (!self || !finished)
                return;
            self->m_scroll.reset();
            if (self->m_source.didEndScrollingAnimation)
                self->m_source.didEndScrollingAnimation();
        });
}

void CollectionView::scrollToItem(int index, bool animated)
{
    if (index < 0 || index >= m_count)
        return;
    const QRectF f = m_layout->frameForItem(index, height());
    setContentOffset(f.center().x() - width() / 2.0, animated);
}

std::optional<int> CollectionView::indexForItem(const QPointF& point) const
{
    return m_layout->indexAt(point + QPointF(m_offset, 0), m_count, height());
}

QWidget* CollectionView::cellForItem(int index) const
{
    auto it = m_visible.find(index);
    return it != m_visible.end() ? it->second.data() : nullptr;
}

std::vector<LayoutAttributes> CollectionView::visibleAttributes() const
{
    return m_layout->layoutAttributes(m_count, QRectF(m_offset, 0, width(), height()));
}

void CollectionView::layoutCells()
{
    auto attributes = visibleAttributes();
    std::vector<int> keep;
    for (const auto& a : attributes)
        keep.push_back(a.index);
    // A cell that scrolls out is usually the one handed to the item scrolling in, in this same pass:
    // hiding it and showing it again would send it its pending moves, resizes and show events for
    // nothing. What is still in the pool after the pass is hidden then.
    for (auto& [index, cell] : std::map<int, QPointer<QWidget>>(m_visible))
        if (std::find(keep.begin(), keep.end(), index) == keep.end())
            recycle(index, Hide::afterPass);
    std::stable_sort(attributes.begin(), attributes.end(), [](const auto& a, const auto& b) { return a.zIndex < b.zIndex; });
    std::vector<QWidget*> stack;
    stack.reserve(attributes.size());
    for (const auto& a : attributes) {
        QWidget* cell = cellForItem(a.index);
        if (!cell && m_source.cellForItem) {
            cell = m_source.cellForItem(*this, a.index);
            if (!cell)
                continue;
            m_visible[a.index] = cell;
        }
        if (!cell)
            continue;
        // Scaled about the centre; hit tests keep to the unscaled frame.
        const QPointF centre = a.frame.center() - QPointF(m_offset, 0);
        const QSizeF size = a.frame.size() * a.scale;
        const QRectF item(centre - QPointF(size.width() / 2, size.height() / 2), size);
        setFrame(cell, item.adjusted(-m_cellOutsets.left() * a.scale, -m_cellOutsets.top() * a.scale,
                           m_cellOutsets.right() * a.scale, m_cellOutsets.bottom() * a.scale));
        if (alpha(cell) != a.alpha)
            setAlpha(cell, a.alpha);
        cell->show();
        stack.push_back(cell);
    }
    for (auto& [id, pool] : m_pool)
        for (const QPointer<QWidget>& cell : pool)
            if (cell && !cell->isHidden())
                cell->hide();
    // Raising repaints; the cells are stacked again only when their order changed.
    const bool same = stack.size() == m_stack.size()
        && std::equal(stack.begin(), stack.end(), m_stack.begin(), [](QWidget* a, const QPointer<QWidget>& b) { return a == b.data(); });
    if (!same) {
        m_stack.clear();
        for (QWidget* cell : stack) {
            cell->raise();
            m_stack.emplace_back(cell);
        }
    }
}

void CollectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCells();
}

void CollectionView::beginDrag(double x)
{
    if (m_scroll) {
        auto running = std::move(m_scroll);
        running->stop();
    }
    m_dragging = true;
    m_moved = false;
    m_dragStart = x;
    m_dragOffset = m_offset;
}

void CollectionView::dragTo(double x)
{
    if (!m_dragging)
        return;
    if (std::abs(x - m_dragStart) > 3)
        m_moved = true;
    applyOffset(std::clamp(m_dragOffset - (x - m_dragStart), 0.0, maximumContentOffset()));
}

void CollectionView::cancelDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    applyOffset(m_dragOffset);
}

void CollectionView::endDrag(double x, double velocity)
{
    if (!m_dragging)
        return;
    dragTo(x);
    m_dragging = false;
    if (!m_moved) {
        if (auto index = indexForItem(QPointF(x, height() / 2.0)); index && m_source.didSelectItem)
            m_source.didSelectItem(*index);
        return;
    }
    const QPointF proposed(m_offset + flingDistance(velocity), 0);
    const QPointF target = m_layout->targetContentOffset(proposed, velocity, m_count, QRectF(m_offset, 0, width(), height()));
    const double to = std::clamp(target.x(), 0.0, maximumContentOffset());
    const double from = m_offset;
    QPointer<CollectionView> self(this);
    // Settling after a drag reports scrolling but no end of a scroll animation.
    m_scroll = Animation::run(
        platform::seconds(scrollDuration), Curve::easeOut,
        [self, from, to](double p) {
            if (self)
                self->applyOffset(from + (to - from) * p);
        },
        [self](bool) {
            if (self)
                self->m_scroll.reset();
        });
}

double CollectionView::flingDistance(double velocity) const
{
    // The content runs against the finger: a finger moving left (negative) scrolls to higher offsets.
    const double limit = flingItems * (m_layout->itemSize.width() + m_layout->minimumLineSpacing);
    return std::clamp(-velocity * flingTime, -limit, limit);
}

void CollectionView::mousePressEvent(QMouseEvent* event)
{
    m_pressX = event->position().x();
    m_lastMoveX = m_pressX;
    m_lastMoveTime = event->timestamp();
    m_velocity = 0;
    beginDrag(m_pressX);
}

void CollectionView::mouseMoveEvent(QMouseEvent* event)
{
    const double x = event->position().x();
    const quint64 t = event->timestamp();
    if (t > m_lastMoveTime)
        m_velocity = (x - m_lastMoveX) * 1000.0 / double(t - m_lastMoveTime);
    m_lastMoveX = x;
    m_lastMoveTime = t;
    dragTo(x);
}

void CollectionView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool recent = event->timestamp() >= m_lastMoveTime && event->timestamp() - m_lastMoveTime <= flingWindowMs;
    endDrag(event->position().x(), recent ? m_velocity : 0.0);
}

} // namespace molvan::ui
