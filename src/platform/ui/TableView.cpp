#include "platform/ui/TableView.h"

#include "platform/ui/TapGesture.h"
#include "platform/ui/View.h"

#include <QScrollBar>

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
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    setStyleSheet("QScrollArea { background: transparent; }");
}

TableView::~TableView()
{
    // The cells belong to the data source: take them out before our rows are deleted.
    for (auto& row : m_rows)
        if (row.cell)
            removeFromSuperview(row.cell);
}

void TableView::reloadData()
{
    for (auto& row : m_rows) {
        if (row.cell && row.cell->parentWidget() == row.host)
            removeFromSuperview(row.cell);
        delete row.host;
    }
    m_rows.clear();
    m_highlighted = -1;
    m_headerHeight = m_source.headerHeight ? m_source.headerHeight() : 0.0;
    const int count = m_source.numberOfRows ? std::max(0, m_source.numberOfRows()) : 0;
    for (int i = 0; i < count; ++i) {
        auto* host = new QWidget(m_content);
        host->setObjectName(QStringLiteral("TableRow%1").arg(i));
        addTapGesture(host, {.action = [this, i](const Tap&) { tapRow(i); }});
        QWidget* cell = m_source.cellForRow ? m_source.cellForRow(i) : nullptr;
        const double h = m_source.heightForRow ? std::max(0.0, m_source.heightForRow(i)) : 0.0;
        m_rows.push_back({host, cell, h});
        if (cell)
            addSubview(host, cell);
        host->show();
    }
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
