#include "platform/http/HttpError.h"

#include "platform/http/HttpTrace.h"

#include <QUrl>

#include <cctype>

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

std::string HttpError::readableReason() const
{
    auto with = [this](const char* kind) { return m_detail.empty() ? std::string(kind) : std::string(kind) + ": " + m_detail; };
    switch (m_kind) {
    case HttpErrorKind::timedOut:
        return "timed out";
    case HttpErrorKind::urlRefused:
        return with("URL refused");
    case HttpErrorKind::redirectRefused:
        return with("redirect refused");
    case HttpErrorKind::bodyTooLarge:
        return with("answer too large");
    case HttpErrorKind::transportFailure:
        return with("transfer failed");
    case HttpErrorKind::invalidRequest:
        return with("invalid request");
    case HttpErrorKind::cannotConnect:
    case HttpErrorKind::connectionLost:
    case HttpErrorKind::tlsFailure:
        break;
    }
    if (!m_detail.empty())
        return m_detail;
    std::string text = kindText(m_kind);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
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
