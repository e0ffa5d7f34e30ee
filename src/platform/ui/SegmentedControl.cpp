#include "platform/ui/SegmentedControl.h"

#include "platform/ui/Font.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace molvan::ui {

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
{
    setFont(systemFont(15));
    setCursor(Qt::PointingHandCursor);
}

void SegmentedControl::removeAllSegments()
{
    m_titles.clear();
    m_selected = noSegment;
    m_pressed = noSegment;
    update();
}

void SegmentedControl::insertSegment(const QString& title, int index)
{
    index = std::clamp(index, 0, numberOfSegments());
    m_titles.insert(m_titles.begin() + index, title);
    if (m_selected >= index)
        ++m_selected;
    updateGeometry();
    update();
}

QString SegmentedControl::titleForSegment(int index) const
{
    return index >= 0 && index < numberOfSegments() ? m_titles[std::size_t(index)] : QString();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    m_selected = index >= 0 && index < numberOfSegments() ? index : noSegment;
    update();
}

void SegmentedControl::setSelectedSegmentTintColor(const QColor& color)
{
    m_selectedTint = color;
    update();
}

void SegmentedControl::setTitleColors(const QColor& normal, const QColor& selected)
{
    m_normalTitle = normal;
    m_selectedTitle = selected;
    update();
}

void SegmentedControl::setTitleFont(const QFont& font)
{
    setFont(font);
    updateGeometry();
    update();
}

QRect SegmentedControl::segmentRect(int index) const
{
    if (index < 0 || index >= numberOfSegments())
        return {};
    const double width = double(this->width()) / numberOfSegments();
    const int left = int(index * width);
    const int right = int((index + 1) * width);
    return QRect(left, 0, right - left, height());
}

QSize SegmentedControl::sizeHint() const
{
    return QSize(200, 32);
}

int SegmentedControl::segmentAt(const QPoint& point) const
{
    for (int i = 0; i < numberOfSegments(); ++i)
        if (segmentRect(i).contains(point))
            return i;
    return noSegment;
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? segmentAt(event->position().toPoint()) : noSegment;
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    const int released = segmentAt(event->position().toPoint());
    const int pressed = std::exchange(m_pressed, noSegment);
    if (event->button() != Qt::LeftButton || released == noSegment || released != pressed || released == m_selected)
        return;
    m_selected = released;
    update();
    emit valueChanged();
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath track;
    track.addRoundedRect(bounds, 8, 8);
    p.fillPath(track, m_track);
    p.setFont(font());
    for (int i = 0; i < numberOfSegments(); ++i) {
        const QRectF segment = QRectF(segmentRect(i)).adjusted(2, 2, -2, -2);
        const bool selected = i == m_selected;
        if (selected) {
            QPainterPath thumb;
            thumb.addRoundedRect(segment, 7, 7);
            p.fillPath(thumb, m_selectedTint);
        } else if (i > 0 && i - 1 != m_selected) {
            p.setPen(QPen(m_normalTitle.lighter(300), 1));
            p.drawLine(QPointF(segment.left() - 2, segment.top() + 6), QPointF(segment.left() - 2, segment.bottom() - 6));
        }
        // A long title is cut with an ellipsis rather than spilling into the next segment.
        const QString shown = p.fontMetrics().elidedText(m_titles[std::size_t(i)], Qt::ElideRight, int(segment.width()) - 8);
        p.setPen(selected ? m_selectedTitle : m_normalTitle);
        p.drawText(segment, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
}

} // namespace molvan::ui
