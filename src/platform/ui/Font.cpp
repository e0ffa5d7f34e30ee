#include "platform/ui/Font.h"

#include <QFontMetricsF>

#include <cmath>

namespace molvan::ui {

QFont systemFont(double size, FontWeight weight)
{
    QFont font(QString::fromLatin1(Fonts::family));
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    switch (weight) {
    case FontWeight::light: font.setWeight(QFont::Light); break;
    case FontWeight::regular: font.setWeight(QFont::Normal); break;
    case FontWeight::medium: font.setWeight(QFont::Medium); break;
    case FontWeight::bold: font.setWeight(QFont::Bold); break;
    }
    return font;
}

QFont scaledFont(QFont font, double scale)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    else
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
    return font;
}

QSizeF measureText(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    if (text.isEmpty())
        return QSizeF(0, std::ceil(metrics.height()));
    const int flags = width > 0 ? int(Qt::TextWordWrap) : 0;
    const QRectF box(0, 0, width > 0 ? width : 1e6, 1e6);
    const QRectF r = metrics.boundingRect(box, flags | Qt::AlignLeft | Qt::AlignTop, text);
    return QSizeF(std::ceil(r.width()), std::ceil(r.height()));
}

} // namespace molvan::ui
