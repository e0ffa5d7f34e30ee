#include "platform/ui/FlowLayout.h"

#include <cmath>

namespace molvan::ui {

QRectF FlowLayout::frameForItem(int index, double boundsHeight) const
{
    const double x = sectionInset.left() + index * (itemSize.width() + minimumLineSpacing);
    const double available = boundsHeight - sectionInset.top() - sectionInset.bottom();
    const double y = sectionInset.top() + std::max(0.0, (available - itemSize.height()) / 2);
    return QRectF(QPointF(x, y), itemSize);
}

QSizeF FlowLayout::contentSize(int count, double boundsHeight) const
{
    if (count <= 0)
        return QSizeF(sectionInset.left() + sectionInset.right(), boundsHeight);
    const double width = sectionInset.left() + count * itemSize.width() + (count - 1) * minimumLineSpacing + sectionInset.right();
    return QSizeF(width, boundsHeight);
}

std::vector<LayoutAttributes> FlowLayout::layoutAttributes(int count, const QRectF& visible) const
{
    std::vector<LayoutAttributes> out;
    for (int i = 0; i < count; ++i) {
        const QRectF f = frameForItem(i, visible.height());
        if (f.right() >= visible.left() && f.left() <= visible.right())
            out.push_back({i, f, 1.0, 0, 1.0});
    }
    return out;
}

QPointF FlowLayout::targetContentOffset(const QPointF& proposed, double, int, const QRectF&) const
{
    return proposed;
}

std::optional<int> FlowLayout::indexAt(const QPointF& point, int count, double boundsHeight) const
{
    for (int i = 0; i < count; ++i)
        if (frameForItem(i, boundsHeight).contains(point))
            return i;
    return std::nullopt;
}

} // namespace molvan::ui
