#pragma once

#include <QUrl>

#include <optional>
#include <string>

namespace molvan::http {

// The rules every request and every redirect hop is held to. Pure functions, so they can be checked
// one case at a time.
//
//   if (auto why = HttpPolicy::refusalOf(url)) fail(*why);
//   if (!HttpPolicy::allowsRedirect(first, from, to, carriesToken, hops)) abort();
class HttpPolicy {
public:
    // Why the URL may not be fetched, or nothing when it may: url::UrlPolicy's rule (https with a host,
    // or http to a loopback host: 127.0.0.0/8, ::1, "localhost").
    [[nodiscard]] static std::optional<std::string> refusalOf(const QUrl& url);
    [[nodiscard]] static bool isLoopbackHost(const QString& host);
    // Scheme, host (ignoring case) and effective port alike.
    [[nodiscard]] static bool sameOrigin(const QUrl& a, const QUrl& b);
    // Why the hop from `from` to `to` (the `hop`-th redirect, counted from 1) may not be followed, or
    // nothing. A request that carries a token stays on the origin of its first URL; no request goes from
    // https to http, past `maxRedirects`, or to a URL refusalOf() refuses.
    [[nodiscard]] static std::optional<std::string> redirectRefusal(const QUrl& first, const QUrl& from, const QUrl& to,
                                                                    bool carriesToken, int hop, int maxRedirects);
};

} // namespace molvan::http
