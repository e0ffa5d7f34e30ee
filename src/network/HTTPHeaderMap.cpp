#include "network/HTTPHeaderMap.h"

#include <QByteArray>
#include <QStringDecoder>

namespace molvan {

HTTPHeaders HTTPHeaderMap::jsonType(std::optional<HTTPHeaders> map)
{
    HTTPHeaders out = map.value_or(HTTPHeaders {});
    out[HTTPHeader::ContentType] = "application/json";
    return out;
}

HTTPHeaders HTTPHeaderMap::language(const std::string& value, std::optional<HTTPHeaders> map)
{
    HTTPHeaders out = map.value_or(HTTPHeaders {});
    out[HTTPHeader::ContentLanguage] = value;
    return out;
}

HTTPHeaders HTTPHeaderMap::corsServer(const std::string& origin, std::optional<HTTPHeaders> map)
{
    HTTPHeaders out = map.value_or(HTTPHeaders {});
    out[HTTPHeader::AccessControlAllowOrigin] = origin;
    return out;
}

HTTPHeaders HTTPHeaderMap::corsClient(const std::string& origin, std::optional<std::string> referrer,
    std::optional<std::vector<std::string>> methods, std::optional<std::vector<HTTPHeader>> headers,
    std::optional<HTTPHeaders> map)
{
    HTTPHeaders out = map.value_or(HTTPHeaders {});
    out[HTTPHeader::Origin] = origin;
    if (referrer)
        out[HTTPHeader::Referer] = *referrer;
    if (methods) {
        std::string joined;
        for (const std::string& m : *methods)
            joined += (joined.empty() ? "" : ", ") + m;
        out[HTTPHeader::AccessControlAllowMethods] = joined;
    }
    if (headers) {
        std::string joined;
        for (HTTPHeader h : *headers)
            joined += (joined.empty() ? "" : ", ") + std::string(rawValue(h));
        out[HTTPHeader::AccessControlAllowHeaders] = joined;
    }
    return out;
}

HTTPHeaders HTTPHeaderMap::credentials(const std::string& credential, const std::string& scheme,
    HTTPHeaderBase64Encoding encoding, std::optional<HTTPHeaders> map)
{
    std::string value;
    const QByteArray bytes = QByteArray::fromStdString(credential);
    switch (encoding) {
    case HTTPHeaderBase64Encoding::encoded:
        value = bytes.toBase64().toStdString();
        break;
    case HTTPHeaderBase64Encoding::decoded: {
        auto decoded = QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) {
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString text = utf8.decode(*decoded);
            value = utf8.hasError() ? std::string("Error") : text.toStdString();
        }
        break;
    }
    case HTTPHeaderBase64Encoding::passthru:
        value = credential;
        break;
    }
    HTTPHeaders out {{HTTPHeader::Authorization, scheme + " " + value}};
    return merged(map.value_or(HTTPHeaders {}), std::move(out));
}

HTTPHeaders HTTPHeaderMap::merged(const HTTPHeaders& receiver, HTTPHeaders argument)
{
    for (const auto& [name, value] : receiver)
        argument[name] = value;
    return argument;
}

} // namespace molvan
