#include "platform/ui/TableView.h"

#include "platform/ui/TapGesture.h"
#include "platform/ui/View.h"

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
}

TableView::~TableView()
{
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
    if (event->button() != Qt::LeftButton || maximumContentOffset() <= 0) {
        // Nothing to scroll here: the view around the table may scroll instead.
        event->ignore();
        return;
    }
    m_dragging = true;
    m_dragMoved = false;
    m_dragStartY = event->globalPosition().y();
    m_dragStartOffset = contentOffset();
    event->accept();
}

void TableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    const double travel = event->globalPosition().y() - m_dragStartY;
    if (std::abs(travel) > tapSlop)
        m_dragMoved = true;
    // The rows follow the finger, and stop at either end (no bounce).
    if (m_dragMoved)
        setContentOffset(std::clamp(m_dragStartOffset - travel, 0.0, maximumContentOffset()));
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
