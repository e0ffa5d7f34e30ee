#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace molvan {

// The buyer's initials as the header draws them when there is no profile picture.
//
//   QImage picture = InitialsImage::draw(QStringLiteral("Ann Lee"), {64, 64}).value_or(QImage());
class InitialsImage final {
public:
    // The first character (grapheme) of the first space-separated part of `text` and, when there are two
    // parts or more, of the last part; letters unchanged. Empty parts count as parts ("  Lee" gives "L").
    [[nodiscard]] static QString initials(const QString& text);
    // The initials centred in white bold 20-point type on a clear bitmap of `size` at scale 1; absent
    // for absent text or an empty size.
    [[nodiscard]] static std::optional<QImage> draw(const std::optional<QString>& text, QSize size);
};

} // namespace molvan
