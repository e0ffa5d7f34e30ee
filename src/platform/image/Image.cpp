#include "platform/image/Image.h"

#include "platform/image/RecentAnswers.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <utility>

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
    // The same drawing takes the same tint in every row that shows it (a chevron, a check mark), so the
    // last few renderings are kept and shared.
    static RecentAnswers<std::pair<qint64, quint64>, QImage> made;
    return made.get({source.cacheKey(), quint64(tint.rgba64())}, [&] {
        QImage out = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&out);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(out.rect(), tint);
        painter.end();
        return out;
    });
}

std::optional<QColor> averageColor(const QImage& source)
{
    if (source.isNull() || source.width() == 0 || source.height() == 0)
        return std::nullopt;
    // Premultiplied ARGB is what the bundled drawings are rendered to, so they are read in place; any
    // other format is converted first. The sums are whole numbers, exact in 64 bits for any image.
    const QImage img = source.format() == QImage::Format_ARGB32_Premultiplied
        ? source
        : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = img.width();
    const int height = img.height();
    quint64 r = 0, g = 0, b = 0, a = 0;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            a += qAlpha(p);
        }
    }
    const double n = double(width) * height;
    return QColor::fromRgbF(float(double(r) / n / 255.0), float(double(g) / n / 255.0), float(double(b) / n / 255.0),
        float(double(a) / n / 255.0));
}

} // namespace molvan::imaging
