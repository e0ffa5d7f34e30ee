#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

namespace molvan::ui {

enum class FontWeight { light, regular, medium, bold };

// Fonts and text measurement. Every font of the checkout is one fixed family (DejaVu Sans, shipped with
// the system's fonts) sized in points = device-independent pixels, without hinting, so measured text
// sizes are the same on every run and machine that has the family.
//
//   QFont f = ui::systemFont(14, ui::FontWeight::bold);
//   double h = ui::textHeight("Pay with your card", f, 195); // wrapped at 195 points
class Fonts final {
public:
    static constexpr const char* family = "DejaVu Sans";
    // The platform's body text size, and its small size.
    static constexpr double systemFontSize = 14.0;
    static constexpr double smallSystemFontSize = 12.0;
};

[[nodiscard]] QFont systemFont(double size, FontWeight weight = FontWeight::regular);
[[nodiscard]] inline QFont boldSystemFont(double size) { return systemFont(size, FontWeight::bold); }

// `font` drawn `scale` times as large: a pixel-sized font stays pixel-sized (whole pixels, at least one),
// a point-sized one stays point-sized (at least one point).
[[nodiscard]] QFont scaledFont(QFont font, double scale);
// A key that tells the sizes of one font's scaled copies apart: whole pixels for a pixel-sized font,
// 1/64 points for a point-sized one.
[[nodiscard]] int fontSizeKey(const QFont& font);

// The bounding size of `text` in `font`, wrapped at word boundaries to `width` (no wrapping when width
// is 0 or less). Line height counts whole lines, so an empty text measures one line high.
[[nodiscard]] QSizeF measureText(const QString& text, const QFont& font, double width = 0.0);
[[nodiscard]] inline double textHeight(const QString& text, const QFont& font, double width)
{
    return measureText(text, font, width).height();
}

} // namespace molvan::ui
