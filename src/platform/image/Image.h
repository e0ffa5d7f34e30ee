#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace molvan::imaging {

// Images from outside are decoded with a cap on their pixel count (and so on the memory a hostile file
// can make us allocate): 16 megapixels, four times a phone screen.
inline constexpr qint64 maxDecodedPixels = 16LL * 1024 * 1024;

// Decodes PNG, JPEG, SVG and the other formats Qt knows. Null when the data is not an image or its
// declared size exceeds the cap: more than `maxPixels` pixels, or more than four bytes a pixel of them
// (a 16-bit-per-channel file), checked before any pixel is allocated. Qt's process-wide allocation
// limit is never changed.
//
//   QImage picture = imaging::decode(reply->readAll());
[[nodiscard]] QImage decode(const QByteArray& data, qint64 maxPixels = maxDecodedPixels);

// An SVG or bitmap file (a Qt resource) rendered at `size` (its own size when empty); null when missing.
[[nodiscard]] QImage load(const QString& path, QSize size = {});

// The template rendering: every pixel takes `tint`, keeping its alpha.
[[nodiscard]] QImage tinted(const QImage& image, const QColor& tint);

// The area average of the whole image (premultiplied RGBA), absent for an empty image.
[[nodiscard]] std::optional<QColor> averageColor(const QImage& image);

} // namespace molvan::imaging
