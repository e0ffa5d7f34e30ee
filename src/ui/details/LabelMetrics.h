#pragma once

#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QSizeF>

namespace molvan {

class InsetLabel;

// Text measures of the detail views, where a label without text takes no room (a label's own size hint
// would still give it a line).
//
//   double h = LabelMetrics::fittedHeight(nameLabel, rowWidth - 56);
class LabelMetrics final {
public:
    // The height of the label's text wrapped at word boundaries to `width`; 0 for an empty text.
    [[nodiscard]] static double fittedHeight(const QLabel* label, double width);
    // The height an inset label needs in a frame `width` wide: its text wrapped inside the insets, plus
    // the insets over and under it; the insets alone for an empty text.
    [[nodiscard]] static double insetHeight(const InsetLabel* label, double width);
    // The one-line size of the label's text; empty for an empty text.
    [[nodiscard]] static QSizeF naturalSize(const QLabel* label);

    // A label for outside text: plain text only, the font and colour given, word wrap as asked.
    static void style(QLabel* label, const QFont& font, const QColor& color, Qt::Alignment alignment, bool wraps);

    // Hands the sheet's animation a block that sets the view's alpha (the fades of the height changes).
    static void fade(const ContentView::AnimationAdder& animation, QWidget* view, double alpha);
};

} // namespace molvan
