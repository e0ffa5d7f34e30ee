#include "ui/funding/CarouselFlowLayout.h"

#include "ui/paysheet/Paysheet.h"

#include <cmath>
#include <limits>

namespace molvan {

CarouselFlowLayout::CarouselFlowLayout()
    : activeDistance(25 * Paysheet::config().gridSize)
{
    const PaysheetConfig& config = Paysheet::config();
    minimumLineSpacing = 7 * config.gridSize;
    itemSize = config.carouselImageSize.size();
}

void CarouselFlowLayout::prepare(const QSizeF& size)
{
    const double vertical = (size.height() - itemSize.height()) / 2;
    const double horizontal = (size.width() - itemSize.width()) / 2;
    sectionInset = QMarginsF(horizontal, vertical, horizontal, vertical);
}

double CarouselFlowLayout::zoom(double distance) const
{
    const double d = std::abs(distance);
    if (d >= activeDistance)
        return 1.0;
    return 1 + zoomFactor * (1 - std::abs(d / activeDistance));
}

std::vector<ui::LayoutAttributes> CarouselFlowLayout::layoutAttributes(int count, const QRectF& visible) const
{
    auto attributes = FlowLayout::layoutAttributes(count, visible);
    const double middle = visible.center().x();
    for (auto& a : attributes) {
        if (!a.frame.intersects(visible))
            continue;
        const double d = middle - a.frame.center().x();
        if (std::abs(d) < activeDistance) {
            a.scale = zoom(d);
            a.zIndex = int(std::lround(a.scale));
        }
    }
    return attributes;
}

QPointF CarouselFlowLayout::targetContentOffset(const QPointF& proposed, double, int count, const QRectF& bounds) const
{
    const QRectF rect(proposed.x(), 0, bounds.width(), bounds.height());
    const auto attributes = FlowLayout::layoutAttributes(count, rect);
    if (attributes.empty())
        return proposed;
    const double centre = proposed.x() + bounds.width() / 2;
    double adjustment = std::numeric_limits<double>::max();
    for (const auto& a : attributes)
        if (std::abs(a.frame.center().x() - centre) < std::abs(adjustment))
            adjustment = a.frame.center().x() - centre;
    return {proposed.x() + adjustment, proposed.y()};
}

} // namespace molvan
