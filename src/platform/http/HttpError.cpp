#include "platform/http/HttpError.h"

#include "platform/http/HttpTrace.h"

#include <QUrl>

namespace molvan::http {

HttpError::HttpError(HttpErrorKind kind, std::string detail, const std::string& method, const QUrl& url)
    : m_kind(kind)
    , m_detail(std::move(detail))
    , m_target(method + " " + HttpTrace::originAndPath(url))
{
}

HttpError::HttpError(HttpErrorKind kind, std::string detail)
    : m_kind(kind)
    , m_detail(std::move(detail))
{
}

std::string HttpError::kindText(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::invalidRequest:
        return "The request is not valid";
    case HttpErrorKind::urlRefused:
        return "The URL is not allowed";
    case HttpErrorKind::timedOut:
        return "The request timed out";
    case HttpErrorKind::cannotConnect:
        return "Could not connect to the server";
    case HttpErrorKind::connectionLost:
        return "The network connection was lost";
    case HttpErrorKind::tlsFailure:
        return "A secure connection to the server could not be made";
    case HttpErrorKind::redirectRefused:
        return "A redirect was refused";
    case HttpErrorKind::bodyTooLarge:
        return "The response body is too large";
    case HttpErrorKind::transportFailure:
        return "The request failed";
    }
    return "The request failed";
}

std::string HttpError::description() const
{
    std::string text = kindText(m_kind);
    if (!m_detail.empty())
        text += ": " + m_detail;
    if (!m_target.empty())
        text += " (" + m_target + ")";
    return text;
}

} // namespace molvan::http
