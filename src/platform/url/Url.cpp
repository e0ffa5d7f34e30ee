#include "platform/url/Url.h"

#include "platform/url/PercentEncoding.h"

#include <algorithm>
#include <cctype>

namespace molvan::url {

namespace {
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }
bool isSchemeChar(char c) { return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'; }

// Every character is unreserved, a sub-delimiter, one of `extra`, or starts a valid "%HH".
bool allIn(std::string_view text, std::string_view extra)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))
                return false;
            i += 2;
            continue;
        }
        if (!isUnreserved(c) && !isSubDelim(c) && extra.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool parseAuthority(std::string_view authority, UrlComponents& parts)
{
    std::string_view hostPort = authority;
    const std::size_t at = authority.find('@');
    if (at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        hostPort = authority.substr(at + 1);
        if (!allIn(userInfo, ":"))
            return false;
        const std::size_t colon = userInfo.find(':');
        parts.user = std::string(userInfo.substr(0, colon));
        if (colon != std::string_view::npos)
            parts.password = std::string(userInfo.substr(colon + 1));
    }
    std::string_view host = hostPort;
    std::string_view port;
    bool hasPort = false;
    if (!hostPort.empty() && hostPort.front() == '[') {
        const std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos)
            return false;
        host = hostPort.substr(0, close + 1);
        const std::string_view inside = host.substr(1, host.size() - 2);
        if (inside.empty() || !std::all_of(inside.begin(), inside.end(), [](char c) { return isHex(c) || c == ':' || c == '.'; }))
            return false;
        const std::string_view rest = hostPort.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return false;
            hasPort = true;
            port = rest.substr(1);
        }
    } else {
        const std::size_t colon = hostPort.find(':');
        if (colon != std::string_view::npos) {
            host = hostPort.substr(0, colon);
            hasPort = true;
            port = hostPort.substr(colon + 1);
        }
        if (!allIn(host, ""))
            return false;
    }
    if (hasPort) {
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit))
            return false;
        const int number = std::stoi(std::string(port));
        if (number > 65535)
            return false;
        parts.port = number;
    }
    parts.host = std::string(host);
    return true;
}
} // namespace

std::optional<UrlComponents> UrlComponents::parse(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // Printable ASCII only: no blank, no control character, nothing outside ASCII unescaped.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7f; }))
        return std::nullopt;

    UrlComponents parts;
    std::string_view rest = text;

    std::size_t i = 0;
    while (i < rest.size() && isSchemeChar(rest[i]))
        ++i;
    if (i > 0 && i < rest.size() && rest[i] == ':' && isAlpha(rest[0])) {
        parts.scheme = std::string(rest.substr(0, i));
        rest = rest.substr(i + 1);
    }

    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        const std::string_view fragment = rest.substr(hash + 1);
        if (!allIn(fragment, ":@/?"))
            return std::nullopt;
        parts.fragment = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        const std::string_view query = rest.substr(question + 1);
        if (!allIn(query, ":@/?"))
            return std::nullopt;
        parts.query = std::string(query);
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest = rest.substr(2);
        const std::size_t slash = rest.find('/');
        if (!parseAuthority(rest.substr(0, slash), parts))
            return std::nullopt;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (!allIn(rest, ":@/"))
        return std::nullopt;
    // In a relative reference, a colon in the first segment would read as a scheme.
    if (parts.scheme.empty() && !parts.host) {
        const std::string_view first = rest.substr(0, rest.find('/'));
        if (first.find(':') != std::string_view::npos)
            return std::nullopt;
    }
    parts.path = std::string(rest);

    // Qt's own strict reading has the last word, so whatever we accept, the network and the browser
    // accept too.
    if (!QUrl(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode).isValid())
        return std::nullopt;
    return parts;
}

std::optional<QueryItems> UrlComponents::queryItems() const
{
    if (!query)
        return std::nullopt;
    return parseQuery(*query);
}

void UrlComponents::setQueryItems(const QueryItems& items)
{
    query = encodeQuery(items);
}

std::string UrlComponents::text() const
{
    std::string out;
    if (!scheme.empty()) {
        out += scheme;
        out += ':';
    }
    if (host) {
        out += "//";
        if (user) {
            out += *user;
            if (password) {
                out += ':';
                out += *password;
            }
            out += '@';
        }
        out += *host;
        if (port) {
            out += ':';
            out += std::to_string(*port);
        }
    }
    out += path;
    if (query) {
        out += '?';
        out += *query;
    }
    if (fragment) {
        out += '#';
        out += *fragment;
    }
    return out;
}

std::optional<Url> UrlComponents::url() const
{
    return Url::parse(text());
}

std::optional<Url> Url::parse(std::string_view text)
{
    auto parts = UrlComponents::parse(text);
    if (!parts)
        return std::nullopt;
    return Url(std::string(text), std::move(*parts));
}

std::optional<Url> Url::fromQUrl(const QUrl& url)
{
    if (!url.isValid())
        return std::nullopt;
    return parse(url.toString(QUrl::FullyEncoded).toStdString());
}

QUrl Url::toQUrl() const
{
    return QUrl(QString::fromStdString(m_text), QUrl::StrictMode);
}

std::string Url::scheme() const
{
    return lower(m_parts.scheme);
}

std::string Url::host() const
{
    return m_parts.host ? lower(*m_parts.host) : std::string();
}

std::optional<QueryItem> Url::queryItem(std::string_view name) const
{
    const auto items = queryItems();
    if (!items)
        return std::nullopt;
    if (const QueryItem* item = firstItem(*items, name))
        return *item;
    return std::nullopt;
}

std::optional<Url> Url::resolved(const Url& reference) const
{
    return fromQUrl(toQUrl().resolved(reference.toQUrl()));
}

std::optional<int> Url::defaultPort(std::string_view scheme)
{
    std::string lower(scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "https")
        return 443;
    if (lower == "http")
        return 80;
    return std::nullopt;
}

int Url::effectivePort(const QUrl& url)
{
    return url.port(defaultPort(url.scheme().toStdString()).value_or(-1));
}

} // namespace molvan::url
