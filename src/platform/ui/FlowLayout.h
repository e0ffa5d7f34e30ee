#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace molvan::ui {

// Where one item of a collection sits, with the look a custom layout gives it.
struct LayoutAttributes {
    int index = 0;
    QRectF frame;      // unscaled, in content coordinates; hit tests use this
    double scale = 1;  // drawn scaled about the frame's centre
    int zIndex = 0;    // drawn above items with a lower value
    double alpha = 1;
};

// A horizontal flow of equal items in one row: section insets, spacing between items, item size. Pure
// maths, so a custom layout (zoom, snap) derives from it and is tested without widgets.
//
//   ui::FlowLayout layout;
//   layout.itemSize = {150, 100};
//   layout.minimumLineSpacing = 56;
//   auto frames = layout.layoutAttributes(5, {0, 0, 390, 148});
class FlowLayout {
public:
    virtual ~FlowLayout() = default;

    QSizeF itemSize{50, 50};
    double minimumLineSpacing = 10;
    QMarginsF sectionInset;

    [[nodiscard]] QRectF frameForItem(int index, double boundsHeight) const;
    [[nodiscard]] QSizeF contentSize(int count, double boundsHeight) const;
    // The attributes of the items that meet `visible` (content coordinates). Overrides adjust them.
    [[nodiscard]] virtual std::vector<LayoutAttributes> layoutAttributes(int count, const QRectF& visible) const;
    // Where a scroll that would stop at `proposed` stops instead (a fling's end); the default keeps it.
    [[nodiscard]] virtual QPointF targetContentOffset(const QPointF& proposed, double velocity, int count, const QRectF& bounds) const;
    // The item whose unscaled frame holds `point` (content coordinates).
    [[nodiscard]] std::optional<int> indexAt(const QPointF& point, int count, double boundsHeight) const;
};

} // namespace molvan::ui
