#include "ui/details/InitialsImage.h"

#include "platform/ui/Font.h"

#include <QPainter>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace molvan {

namespace {

QString firstGrapheme(const QString& part)
{
    if (part.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part);
    const qsizetype end = finder.toNextBoundary();
    return part.left(end > 0 ? end : 1);
}

} // namespace

QString InitialsImage::initials(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    QString out = firstGrapheme(parts.front());
    if (parts.size() >= 2)
        out += firstGrapheme(parts.back());
    return out;
}

std::optional<QImage> InitialsImage::draw(const std::optional<QString>& text, QSize size)
{
    if (!text || size.isEmpty())
        return std::nullopt;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    painter.setFont(ui::boldSystemFont(20));
    // Drawn as plain characters: a name is never read as markup or a format.
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextSingleLine, initials(*text));
    painter.end();
    return image;
}

} // namespace molvan
