#include "platform/http/QtReplyMapping.h"

#include <QMetaEnum>

#include <algorithm>
#include <string_view>

namespace molvan::http::detail {

namespace {

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// A value may hold anything but the characters that would end the field or the head.
bool isFieldValue(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

} // namespace

std::optional<std::string> invalidityOf(const HttpRequest& request)
{
    if (!isToken(request.method))
        return "the method is not a valid HTTP method name";
    for (const auto& [name, value] : request.headers) {
        if (!isToken(name))
            return "a header name is not valid";
        if (!isFieldValue(value))
            return "the value of header " + name + " holds a line break or NUL";
    }
    return std::nullopt;
}

QByteArray bytes(const std::string& text)
{
    return text.empty() ? QByteArray("", 0) : QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool isHttpStatusError(QNetworkReply::NetworkError error)
{
    const int code = static_cast<int>(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499)
        || error == QNetworkReply::ProtocolInvalidOperationError || error == QNetworkReply::ProxyAuthenticationRequiredError;
}

std::pair<HttpErrorKind, std::string> classify(QNetworkReply::NetworkError error)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::ConnectionRefusedError:
        return {HttpErrorKind::cannotConnect, "connection refused"};
    case E::HostNotFoundError:
        return {HttpErrorKind::cannotConnect, "host not found"};
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
        return {HttpErrorKind::cannotConnect, "the network is not available"};
    case E::ProxyConnectionRefusedError:
    case E::ProxyNotFoundError:
        return {HttpErrorKind::cannotConnect, "the proxy cannot be reached"};
    case E::RemoteHostClosedError:
        return {HttpErrorKind::connectionLost, "the server closed the connection"};
    case E::ProxyConnectionClosedError:
        return {HttpErrorKind::connectionLost, "the proxy closed the connection"};
    case E::TimeoutError:
    case E::ProxyTimeoutError:
        return {HttpErrorKind::timedOut, "the connection timed out"};
    case E::SslHandshakeFailedError:
        return {HttpErrorKind::tlsFailure, "TLS handshake or certificate check failed"};
    case E::ContentReSendError:
        return {HttpErrorKind::connectionLost, "the connection closed before an answer; the request was not sent again"};
    case E::TooManyRedirectsError:
    case E::InsecureRedirectError:
        return {HttpErrorKind::redirectRefused, "redirect refused by the network stack"};
    default:
        break;
    }
    // The enumerator's name, never errorString(): Qt writes the whole URL, query included, into that.
    const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return {HttpErrorKind::transportFailure, key ? key : "unknown network error"};
}

HttpResponse headOf(QNetworkReply* reply)
{
    HttpResponse head;
    head.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        head.headers.append(name.toStdString(), value.toStdString());
    head.url = reply->url();
    return head;
}

bool isFollowableStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

OneShotBody::OneShotBody(QByteArray data, QObject* parent)
    : QIODevice(parent)
    , m_data(std::move(data))
{
    open(QIODevice::ReadOnly);
}

qint64 OneShotBody::bytesAvailable() const
{
    return m_data.size() - m_position + QIODevice::bytesAvailable();
}

qint64 OneShotBody::readData(char* data, qint64 maxSize)
{
    const qint64 count = std::min(maxSize, m_data.size() - m_position);
    std::copy_n(m_data.constData() + m_position, count, data);
    m_position += count;
    return count;
}

} // namespace molvan::http::detail
