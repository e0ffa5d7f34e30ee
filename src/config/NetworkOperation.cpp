#include "config/NetworkOperation.h"

#include <QByteArray>
#include <QStringDecoder>

namespace molvan {

std::optional<std::string> NetworkResult::stringFormat() const
{
    auto bytes = data();
    if (!bytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(QByteArray::fromStdString(*bytes));
    if (utf8.hasError())
        return std::nullopt;
    return text.toStdString();
}

} // namespace molvan
