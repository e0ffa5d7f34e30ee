#include "platform/ui/Font.h"

#include <QFontMetricsF>

#include <cmath>
#include <vector>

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

int fontSizeKey(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * 64));
}

namespace {

QSizeF measureTextNow(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    if (text.isEmpty())
        return QSizeF(0, std::ceil(metrics.height()));
    const int flags = width > 0 ? int(Qt::TextWordWrap) : 0;
    const QRectF box(0, 0, width > 0 ? width : 1e6, 1e6);
    const QRectF r = metrics.boundingRect(box, flags | Qt::AlignLeft | Qt::AlignTop, text);
    return QSizeF(std::ceil(r.width()), std::ceil(r.height()));
}

} // namespace

QSizeF measureText(const QString& text, const QFont& font, double width)
{
    // Rows ask for their text's size on every frame of an animation that resizes them, and shaping the
    // text is the dear part; the answer depends on these three alone. The latest answers are kept, per
    // thread, the most recent at the back.
    struct Entry {
        QString text;
        QFont font;
        double width;
        QSizeF size;
    };
    thread_local std::vector<Entry> recent;
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
        if (it->width == width && it->text == text && it->font == font)
            return it->size;
    const QSizeF size = measureTextNow(text, font, width);
    constexpr std::size_t kept = 64;
    if (recent.size() == kept)
        recent.erase(recent.begin());
    recent.push_back({text, font, width, size});
    return size;
}

} // namespace molvan::ui
