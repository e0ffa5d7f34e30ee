#include "platform/text/Base64.h"

#include <QByteArray>

namespace molvan::text {

namespace {

QByteArray::Base64Options options(Base64::Alphabet alphabet, Base64::Padding padding = Base64::Padding::include)
{
    QByteArray::Base64Options chosen = alphabet == Base64::Alphabet::urlSafe ? QByteArray::Base64UrlEncoding
                                                                            : QByteArray::Base64Encoding;
    if (padding == Base64::Padding::omit)
        chosen |= QByteArray::OmitTrailingEquals;
    return chosen;
}

// What Qt's decoder lets through and the wire does not: padding that is not at the very end, too much
// of it, a length no encoding has, and (for the standard alphabet) text without its padding.
bool hasEncodingShape(std::string_view text, Base64::Alphabet alphabet)
{
    const std::size_t firstPad = text.find('=');
    const std::size_t pad = firstPad == std::string_view::npos ? 0 : text.size() - firstPad;
    if (pad > 2 || (pad > 0 && text.find_first_not_of('=', firstPad) != std::string_view::npos))
        return false;
    if (pad > 0 && text.size() % 4 != 0)
        return false;
    if (pad == 0 && alphabet == Base64::Alphabet::standard && text.size() % 4 != 0)
        return false;
    return (text.size() - pad) % 4 != 1;
}

} // namespace

std::string Base64::encode(std::string_view bytes, Alphabet alphabet, Padding padding)
{
    return QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())).toBase64(options(alphabet, padding)).toStdString();
}

std::optional<std::string> Base64::decode(std::string_view text, Alphabet alphabet)
{
    if (!hasEncodingShape(text, alphabet))
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(QByteArray(text.data(), qsizetype(text.size())),
        options(alphabet) | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded.toStdString();
}

} // namespace molvan::text
