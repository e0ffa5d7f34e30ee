#pragma once

#include "platform/ui/FlowLayout.h"

#include <QSizeF>

namespace molvan {

// The funding carousel's layout: one row of cards, 7 grid units apart, inset so the first and the last
// card can both sit in the middle, the card nearest the middle drawn larger (up to 1.3 at the centre,
// falling linearly to 1 at 200 points), and a fling coming to rest with a card exactly in the middle.
//
//   CarouselFlowLayout layout;
//   layout.prepare({390, 148});                 // insets from the strip's size
//   layout.layoutAttributes(count, visibleRect); // copies with the zoom
//   layout.targetContentOffset(proposed, 0, count, bounds);
class CarouselFlowLayout final : public ui::FlowLayout {
public:
    CarouselFlowLayout();

    const double activeDistance;
    const double zoomFactor = 0.3;

    // Section insets for a strip of `size`: (height − item height) ÷ 2 above and below, (width − item
    // width) ÷ 2 left and right.
    void prepare(const QSizeF& size);

    [[nodiscard]] std::vector<ui::LayoutAttributes> layoutAttributes(int count, const QRectF& visible) const override;
    // The nearest card's centre to the proposed rect's centre (the earlier card on a tie). With no card in
    // the proposed rect the proposed offset stands.
    [[nodiscard]] QPointF targetContentOffset(const QPointF& proposed, double velocity, int count, const QRectF& bounds) const override;

    // The zoom of a card whose centre lies `distance` points from the strip's middle.
    [[nodiscard]] double zoom(double distance) const;
};

} // namespace molvan
