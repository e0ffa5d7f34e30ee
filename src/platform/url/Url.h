#pragma once

#include "platform/url/QueryItem.h"

#include <QUrl>

#include <optional>
#include <string>
#include <string_view>

namespace molvan::url {

class Url;

// The parts of a URL or relative reference, as written (percent-encoded). Parsing is strict RFC 3986:
// ASCII only, every character in its part's allowed set, every "%" followed by two hex digits, a
// numeric port, and the text must also pass QUrl in strict mode. Blank and empty texts are refused.
//
//   auto parts = url::UrlComponents::parse("https://example.test:8443/a/b?x=1&y#top");
//   parts->scheme;     // "https"
//   parts->host;       // "example.test"
//   parts->port;       // 8443
//   parts->queryItems(); // {"x","1"}, {"y", nullopt}
//
//   url::UrlComponents built;
//   built.scheme = "https"; built.host = "example.test"; built.path = "/checkoutnow";
//   built.setQueryItems({{"token", "EC-1+2"}, {"inapp_xo", "1"}});
//   built.url()->text();   // "https://example.test/checkoutnow?token=EC-1+2&inapp_xo=1"
struct UrlComponents {
    std::string scheme;                      // empty for a relative reference
    std::optional<std::string> user;         // percent-encoded; present only with a host
    std::optional<std::string> password;     // percent-encoded; present only with a user
    std::optional<std::string> host;         // present when the text has an authority ("//")
    std::optional<int> port;
    std::string path;                        // percent-encoded
    std::optional<std::string> query;        // percent-encoded, without "?"
    std::optional<std::string> fragment;     // percent-encoded, without "#"

    [[nodiscard]] static std::optional<UrlComponents> parse(std::string_view text);

    // The decoded query items; none when there is no query or it does not decode.
    [[nodiscard]] std::optional<QueryItems> queryItems() const;
    // Replaces the query with the items, percent-encoded; an empty list leaves "?" and no items.
    void setQueryItems(const QueryItems& items);

    // The text the parts make: scheme ":" "//" userinfo "@" host ":" port path "?" query "#" fragment.
    [[nodiscard]] std::string text() const;
    // The parts as a URL; none when they do not make a valid one.
    [[nodiscard]] std::optional<Url> url() const;

    friend bool operator==(const UrlComponents&, const UrlComponents&) = default;
};

// A validated URL or relative reference, kept as the text it was made from.
//
//   auto u = url::Url::parse("zeverovu://molvanxo?token=EC-1&return_uri");
//   u->queryItem("return_uri");   // a QueryItem with no value
//   u->toQUrl();                  // for the Qt facilities that take one
class Url {
public:
    [[nodiscard]] static std::optional<Url> parse(std::string_view text);
    [[nodiscard]] static std::optional<Url> fromQUrl(const QUrl& url);

    [[nodiscard]] const std::string& text() const { return m_text; }
    [[nodiscard]] const UrlComponents& components() const { return m_parts; }
    [[nodiscard]] QUrl toQUrl() const;

    [[nodiscard]] bool isRelative() const { return m_parts.scheme.empty(); }
    // Lower-cased; schemes compare without regard to case.
    [[nodiscard]] std::string scheme() const;
    // Lower-cased; empty when there is none.
    [[nodiscard]] std::string host() const;
    [[nodiscard]] std::optional<int> port() const { return m_parts.port; }
    [[nodiscard]] const std::string& path() const { return m_parts.path; }
    [[nodiscard]] const std::optional<std::string>& query() const { return m_parts.query; }
    [[nodiscard]] const std::optional<std::string>& fragment() const { return m_parts.fragment; }

    [[nodiscard]] std::optional<QueryItems> queryItems() const { return m_parts.queryItems(); }
    // The first query item with this exact name, or none (also when the query does not decode).
    [[nodiscard]] std::optional<QueryItem> queryItem(std::string_view name) const;

    // A reference resolved against this URL (RFC 3986 section 5), e.g. a "#anchor" against a page.
    [[nodiscard]] std::optional<Url> resolved(const Url& reference) const;

    // The port a scheme reaches when none is written (https 443, http 80), or none for other schemes.
    [[nodiscard]] static std::optional<int> defaultPort(std::string_view scheme);
    // The port the URL reaches: the written one, else its scheme's default; -1 when it has neither.
    // "https://host/" and "https://host:443/" are one address.
    [[nodiscard]] static int effectivePort(const QUrl& url);

    friend bool operator==(const Url& a, const Url& b) { return a.m_text == b.m_text; }
    friend auto operator<=>(const Url& a, const Url& b) { return a.m_text <=> b.m_text; }

private:
    Url(std::string text, UrlComponents parts)
        : m_text(std::move(text))
        , m_parts(std::move(parts))
    {
    }

    std::string m_text;
    UrlComponents m_parts;
};

} // namespace molvan::url
