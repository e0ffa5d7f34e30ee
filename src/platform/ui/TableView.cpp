#include "platform/ui/TableView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <set>
#include <utility>

#include <cmath>

namespace molvan::ui {

TableView::TableView(QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_content->setObjectName("TableViewContent");
    setWidget(m_content);
    // Nothing of the table itself is drawn: the rows show what is behind them. No style sheet says so, as
    // one would put every row's widgets under a style sheet's style, and a cell moved into or out of a
    // row would then be polished again, its whole tree, at every reload.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    // Presses that controls in the rows take never reach the table; it watches them on their way, on
    // the rows' widgets only (never the whole application, whose every event would then pass here).
    watchTree(m_content);
}

void TableView::watchTree(QObject* root)
{
    root->installEventFilter(this); // installed once however often asked
    for (QObject* child : root->children())
        watchTree(child);
}

namespace {

// How long a fling coasts, and how far at most (a share of the table's height).
constexpr double flingSeconds = 0.3;
constexpr double flingShare = 0.5;
// A finger's speed counts for a fling when it is let go within this time of its last move.
constexpr quint64 flingWindowMs = 100;

} // namespace

TableView::~TableView()
{
    stopFling();
    // The cells belong to the data source: take them out before our rows are deleted.
    for (auto& row : m_rows)
        if (row.cell)
            removeFromSuperview(row.cell);
}

TableView::Row TableView::makeRow(int index)
{
    auto* host = new QWidget(m_content);
    // The row's number is looked up at the tap: rows move when others are inserted or deleted.
    addTapGesture(host, {.action = [this, host](const Tap&) { tapRow(indexOfHost(host)); }});
    QWidget* cell = m_source.cellForRow ? m_source.cellForRow(index) : nullptr;
    const double h = m_source.heightForRow ? std::max(0.0, m_source.heightForRow(index)) : 0.0;
    if (cell)
        addSubview(host, cell);
    host->show();
    return {host, cell, h};
}

void TableView::dropRow(Row& row)
{
    if (row.cell && row.cell->parentWidget() == row.host)
        removeFromSuperview(row.cell);
    delete row.host;
    row.host = nullptr;
}

int TableView::indexOfHost(const QWidget* host) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].host == host)
            return int(i);
    return -1;
}

void TableView::reloadData()
{
    for (auto& row : m_rows)
        dropRow(row);
    m_rows.clear();
    m_highlighted = -1;
    ++m_reloadCount;
    m_headerHeight = m_source.headerHeight ? m_source.headerHeight() : 0.0;
    const int count = m_source.numberOfRows ? std::max(0, m_source.numberOfRows()) : 0;
    for (int i = 0; i < count; ++i)
        m_rows.push_back(makeRow(i));
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].host->setObjectName(QStringLiteral("TableRow%1").arg(i));
    layoutRows();
}

void TableView::beginUpdates()
{
    ++m_batchDepth;
}

void TableView::reloadRows(std::vector<int> rows, RowAnimation animation)
{
    m_pending.push_back({RowUpdate::Kind::reload, std::move(rows), animation});
    if (m_batchDepth == 0)
        applyBatch(std::exchange(m_pending, {}));
}

void TableView::insertRows(std::vector<int> rows, RowAnimation animation)
{
    m_pending.push_back({RowUpdate::Kind::insert, std::move(rows), animation});
    if (m_batchDepth == 0)
        applyBatch(std::exchange(m_pending, {}));
}

void TableView::deleteRows(std::vector<int> rows, RowAnimation animation)
{
    m_pending.push_back({RowUpdate::Kind::remove, std::move(rows), animation});
    if (m_batchDepth == 0)
        applyBatch(std::exchange(m_pending, {}));
}

void TableView::endUpdates()
{
    if (m_batchDepth == 0)
        return;
    if (--m_batchDepth == 0)
        applyBatch(std::exchange(m_pending, {}));
}

void TableView::applyBatch(std::vector<RowUpdate> batch)
{
    const int oldCount = int(m_rows.size());
    std::set<int> deletions, insertions;
    for (const auto& update : batch) {
        for (int row : update.rows) {
            if (update.kind == RowUpdate::Kind::insert)
                insertions.insert(row);
            else if (update.kind == RowUpdate::Kind::remove && row >= 0 && row < oldCount)
                deletions.insert(row);
        }
    }
    const int newCount = m_source.numberOfRows ? std::max(0, m_source.numberOfRows()) : 0;
    const bool insertionsFit = std::all_of(insertions.begin(), insertions.end(), [&](int r) { return r >= 0 && r < newCount; });
    if (!insertionsFit || newCount != oldCount - int(deletions.size()) + int(insertions.size())) {
        // A batch that does not add up would leave rows that are not the data source's.
        ++m_inconsistentBatches;
        reloadData();
        return;
    }
    m_updateLog.push_back(std::move(batch));
    m_highlighted = -1;
    m_headerHeight = m_source.headerHeight ? m_source.headerHeight() : 0.0;

    // Surviving rows keep their hosts, deleted ones go, inserted ones are made; then every surviving row
    // shows the data source's cell for its new position (asked afresh, so a reloaded row shows its new
    // cell and a kept one the cell the data source keeps for it).
    std::vector<Row> kept;
    for (int i = 0; i < oldCount; ++i) {
        Row& row = m_rows[std::size_t(i)];
        if (deletions.contains(i))
            dropRow(row);
        else
            kept.push_back(row);
    }
    std::vector<Row> next;
    std::size_t k = 0;
    for (int i = 0; i < newCount; ++i) {
        if (insertions.contains(i)) {
            next.push_back(makeRow(i));
            continue;
        }
        Row row = kept[k++];
        if (row.cell && row.cell->parentWidget() == row.host)
            removeFromSuperview(row.cell);
        row.cell = m_source.cellForRow ? m_source.cellForRow(i) : nullptr;
        if (row.cell)
            addSubview(row.host, row.cell);
        next.push_back(row);
    }
    m_rows = std::move(next);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].host->setObjectName(QStringLiteral("TableRow%1").arg(i));
    layoutRows();
}

void TableView::layoutRows()
{
    const double width = viewport()->width();
    double y = m_headerHeight;
    for (auto& row : m_rows) {
        // Heights are asked again at layout, as the platform asks its delegate.
        const int index = int(&row - m_rows.data());
        if (m_source.heightForRow)
            row.height = std::max(0.0, m_source.heightForRow(index));
        setFrame(row.host, QRectF(0, y, width, row.height));
        if (row.cell && row.cell->parentWidget() == row.host)
            setFrame(row.cell, QRectF(0, 0, width, row.height));
        y += row.height;
    }
    m_content->resize(int(std::ceil(width)), int(std::ceil(y)));
}

QWidget* TableView::cellForRow(int row) const
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return nullptr;
    return m_rows[std::size_t(row)].cell;
}

double TableView::contentHeight() const
{
    double y = m_headerHeight;
    for (const auto& r : m_rows)
        y += r.height;
    return y;
}

double TableView::contentOffset() const
{
    return verticalScrollBar()->value();
}

void TableView::setContentOffset(double y)
{
    verticalScrollBar()->setValue(int(std::lround(y)));
}

double TableView::maximumContentOffset() const
{
    return std::max(0, verticalScrollBar()->maximum());
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    m_dragging = false;
    stopFling();
    if (event->button() != Qt::LeftButton || maximumContentOffset() <= 0) {
        // Nothing to scroll here: the view around the table may scroll instead.
        event->ignore();
        return;
    }
    m_dragging = true;
    m_dragMoved = false;
    m_dragStartY = event->globalPosition().y();
    m_dragStartOffset = contentOffset();
    m_velocity = 0;
    m_lastMoveY = m_dragStartY;
    m_lastMoveTime = event->timestamp();
    event->accept();
}

void TableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    const double y = event->globalPosition().y();
    const double travel = y - m_dragStartY;
    if (std::abs(travel) > tapSlop)
        m_dragMoved = true;
    // The rows follow the finger, and stop at either end (no bounce).
    if (m_dragMoved)
        setContentOffset(std::clamp(m_dragStartOffset - travel, 0.0, maximumContentOffset()));
    if (event->type() == QEvent::MouseMove)
        noteMove(y, event->timestamp());
    event->accept();
}

void TableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    mouseMoveEvent(event);
    m_dragging = false;
    if (m_dragMoved)
        release(event->globalPosition().y(), event->timestamp());
}

bool TableView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildAdded) {
        // A row, a cell moved in, or a widget a row makes later: watched like the rest.
        if (QObject* child = static_cast<QChildEvent*>(event)->child())
            watchTree(child);
        return QScrollArea::eventFilter(watched, event);
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QScrollArea::eventFilter(watched, event);
    if (m_cancelling || !watched->isWidgetType())
        return QScrollArea::eventFilter(watched, event);
    auto* target = static_cast<QWidget*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (filterControlPress(target, mouse))
            return true;
        break;
    case QEvent::MouseMove:
        if (filterControlMove(target, mouse))
            return true;
        break;
    default:
        if (filterControlRelease(target, mouse))
            return true;
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

bool TableView::filterControlPress(QWidget* target, QMouseEvent* event)
{
    // A press travels up from the widget under it until one takes it; only its first stop counts.
    if (m_controlPress && event->timestamp() == m_controlPressTime && event->globalPosition() == m_controlPressAt)
        return false;
    m_controlPress = nullptr;
    m_controlScrolls = false;
    if (target == m_content || !m_content->isAncestorOf(target))
        return false;
    stopFling();
    if (event->button() != Qt::LeftButton || maximumContentOffset() <= 0)
        return false;
    // A table inside the rows that scrolls itself has the press.
    for (QWidget* w = target->parentWidget(); w && w != m_content; w = w->parentWidget())
        if (auto* inner = qobject_cast<TableView*>(w); inner && inner->maximumContentOffset() > 0)
            return false;
    m_controlPress = target;
    m_controlPressAt = event->globalPosition();
    m_controlPressLocal = event->position();
    m_controlPressTime = event->timestamp();
    m_dragStartOffset = contentOffset();
    m_velocity = 0;
    m_lastMoveY = m_controlPressAt.y();
    m_lastMoveTime = m_controlPressTime;
    return false;
}

bool TableView::filterControlMove(QWidget* target, QMouseEvent* event)
{
    if (!m_controlPress || target != m_controlPress)
        return false;
    if (!(event->buttons() & Qt::LeftButton) || m_dragging) {
        m_controlPress = nullptr;
        return false;
    }
    const QPointF travel = event->globalPosition() - m_controlPressAt;
    if (!m_controlScrolls) {
        if (std::hypot(travel.x(), travel.y()) <= QApplication::startDragDistance())
            return false;
        if (std::abs(travel.y()) <= std::abs(travel.x())) {
            // Sideways first: the control's own drag (a strip of cards swiped).
            m_controlPress = nullptr;
            return false;
        }
        takeOverPress();
    }
    setContentOffset(std::clamp(m_dragStartOffset - travel.y(), 0.0, maximumContentOffset()));
    noteMove(event->globalPosition().y(), event->timestamp());
    return true;
}

bool TableView::filterControlRelease(QWidget* target, QMouseEvent* event)
{
    if (!m_controlPress || target != m_controlPress)
        return false;
    const bool scrolls = m_controlScrolls;
    m_controlPress = nullptr;
    m_controlScrolls = false;
    if (!scrolls)
        return false;
    const double y = event->globalPosition().y();
    setContentOffset(std::clamp(m_dragStartOffset - (y - m_controlPressAt.y()), 0.0, maximumContentOffset()));
    release(y, event->timestamp());
    return true;
}

void TableView::takeOverPress()
{
    m_controlScrolls = true;
    QPointer<QWidget> target = m_controlPress;
    for (QWidget* w = target; w && w != m_content; w = w->parentWidget())
        if (auto* strip = qobject_cast<CollectionView*>(w))
            strip->cancelDrag();
    if (!target)
        return;
    const QPointF away(m_controlPressLocal.x(), -1e6);
    QMouseEvent letGo(QEvent::MouseButtonRelease, away, target->mapToGlobal(away), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier);
    m_cancelling = true;
    QCoreApplication::sendEvent(target, &letGo);
    m_cancelling = false;
}

void TableView::noteMove(double y, quint64 timestamp)
{
    if (timestamp > m_lastMoveTime)
        m_velocity = (y - m_lastMoveY) * 1000.0 / double(timestamp - m_lastMoveTime);
    m_lastMoveY = y;
    m_lastMoveTime = timestamp;
}

void TableView::release(double y, quint64 timestamp)
{
    // The platform moves the pointer to where it is let go first, at the release's time; a finger that
    // was held still before it lifted does not fling.
    if (y != m_lastMoveY)
        noteMove(y, timestamp);
    if (m_velocity == 0 || timestamp - m_lastMoveTime > flingWindowMs)
        return;
    const double limit = flingShare * height();
    const double from = contentOffset();
    const double to = std::clamp(from - std::clamp(m_velocity * flingSeconds / 2, -limit, limit), 0.0, maximumContentOffset());
    if (std::lround(to) == std::lround(from))
        return;
    QPointer<TableView> self(this);
    m_fling = Animation::run(
        platform::seconds(flingSeconds), Curve::easeOut,
        [self, from, to](double p) {
            if (self)
                self->setContentOffset(from + (to - from) * p);
        },
        [self](bool) {
            if (self)
                self->m_fling.reset();
        });
}

void TableView::stopFling()
{
    if (auto fling = std::move(m_fling))
        fling->stop();
}

bool TableView::isFlinging() const
{
    return m_fling && m_fling->isRunning();
}

void TableView::tapRow(int row)
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return;
    if (m_source.shouldHighlight && !m_source.shouldHighlight(row))
        return;
    m_highlighted = row;
    if (m_source.didSelect)
        m_source.didSelect(row);
}

void TableView::deselectRow(bool)
{
    m_highlighted = -1;
}

void TableView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    layoutRows();
}

} // namespace molvan::ui
