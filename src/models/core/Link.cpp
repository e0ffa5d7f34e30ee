#include "models/core/Link.h"

#include <QString>

namespace molvan::models {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// unreserved / gen-delims / sub-delims of RFC 3986, '%' checked apart.
bool isUriChar(char c)
{
    if (isAlpha(c) || isDigit(c))
        return true;
    switch (c) {
    case '-': case '.': case '_': case '~':
    case ':': case '/': case '?': case '#': case '[': case ']': case '@':
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
        return true;
    default:
        return false;
    }
}

bool isUriReference(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))
                return false;
            i += 2;
        } else if (!isUriChar(c)) {
            return false;
        }
    }
    // A ':' in the first segment makes that segment a scheme, which must be well formed; a relative
    // reference cannot start with a segment holding ':'.
    const auto end = text.find_first_of("/?#");
    const auto colon = text.substr(0, end).find(':');
    if (colon != std::string_view::npos) {
        if (colon == 0 || !isAlpha(text[0]))
            return false;
        for (std::size_t i = 1; i < colon; ++i) {
            const char c = text[i];
            if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
                return false;
        }
    }
    // '#' may appear once; QUrl's strict mode checks the rest (authority, IP literals, port).
    const auto hash = text.find('#');
    if (hash != std::string_view::npos && text.find('#', hash + 1) != std::string_view::npos)
        return false;
    return true;
}

} // namespace

std::optional<QUrl> urlFromLinkText(std::string_view text)
{
    if (!isUriReference(text))
        return std::nullopt;
    QUrl url(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace molvan::models
