#include "platform/http/HttpPolicy.h"

#include "platform/url/Url.h"
#include "platform/url/UrlPolicy.h"

namespace molvan::http {

bool HttpPolicy::isLoopbackHost(const QString& host)
{
    return url::UrlPolicy::isLoopbackHost(host.toStdString());
}

std::optional<std::string> HttpPolicy::refusalOf(const QUrl& url)
{
    return url::UrlPolicy::refusalOf(url);
}

bool HttpPolicy::sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && url::Url::effectivePort(a) == url::Url::effectivePort(b);
}

std::optional<std::string> HttpPolicy::redirectRefusal(const QUrl& first, const QUrl& from, const QUrl& to,
                                                       bool carriesToken, int hop, int maxRedirects)
{
    if (hop > maxRedirects)
        return "more than " + std::to_string(maxRedirects) + " redirects";
    if (auto why = refusalOf(to))
        return "the redirect target is not allowed: " + *why;
    if (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && to.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        return "a redirect from https to http";
    if (carriesToken && !sameOrigin(first, to))
        return "a request that carries a token follows redirects on its own origin only";
    return std::nullopt;
}

} // namespace molvan::http
