#include "platform/image/Image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace molvan::imaging {

QImage decode(const QByteArray& data, qint64 maxPixels)
{
    if (data.isEmpty())
        return {};
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The header's size and pixel format say what the decoder will allocate; a file whose header asks
    // for more than the cap is refused before a pixel exists. Qt's own allocation limit is the host
    // app's setting for the whole process, so it is left alone.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return {};
    const qint64 pixels = qint64(declared.width()) * declared.height();
    if (pixels > maxPixels)
        return {};
    const QImage::Format format = reader.imageFormat();
    const int bitsPerPixel = format == QImage::Format_Invalid ? 32 : std::max(32, int(QImage::toPixelFormat(format).bitsPerPixel()));
    if (pixels * bitsPerPixel / 8 > maxPixels * 4)
        return {};
    QImage out = reader.read();
    // A decoder that makes more than its header declared is not trusted either.
    if (qint64(out.width()) * out.height() > maxPixels)
        return {};
    return out;
}

QImage load(const QString& path, QSize size)
{
    if (!QFile::exists(path))
        return {};
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return {};
        const QSize target = size.isEmpty() ? renderer.defaultSize() : size;
        if (target.isEmpty())
            return {};
        QImage out(target, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        renderer.render(&painter);
        return out;
    }
    QImage out(path);
    if (!out.isNull() && !size.isEmpty())
        out = out.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return out;
}

QImage tinted(const QImage& source, const QColor& tint)
{
    if (source.isNull())
        return source;
    QImage out = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), tint);
    return out;
}

std::optional<QColor> averageColor(const QImage& source)
{
    if (source.isNull() || source.width() == 0 || source.height() == 0)
        return std::nullopt;
    const QImage img = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    double r = 0, g = 0, b = 0, a = 0;
    for (int y = 0; y < img.height(); ++y) {
        const uchar* line = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            r += line[4 * x];
            g += line[4 * x + 1];
            b += line[4 * x + 2];
            a += line[4 * x + 3];
        }
    }
    const double n = double(img.width()) * img.height();
    return QColor::fromRgbF(float(r / n / 255.0), float(g / n / 255.0), float(b / n / 255.0), float(a / n / 255.0));
}

} // namespace molvan::imaging
