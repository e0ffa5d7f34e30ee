#include "platform/url/UrlPolicy.h"

#include "platform/url/PercentEncoding.h"

#include <QHostAddress>

#include <algorithm>
#include <cctype>

namespace molvan::url {

namespace {
// 127.x.y.z written as four plain decimal numbers. Leading zeros are refused: some resolvers read
// "0127.0.0.1" as octal, which is not loopback at all.
bool isLoopbackIpv4(std::string_view host)
{
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string_view part = host.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        if (part.size() > 1 && part.front() == '0')
            return false;
        const int value = std::stoi(std::string(part));
        if (value > 255 || (parts == 0 && value != 127))
            return false;
        ++parts;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return parts == 4;
}
} // namespace

bool UrlPolicy::isLoopbackHost(std::string_view written)
{
    const auto decoded = percentDecode(written);
    if (!decoded || decoded->empty())
        return false;
    std::string host = *decoded;
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (host == "localhost")
        return true;
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']')
            return false;
        host = host.substr(1, host.size() - 2);
    }
    if (host.find(':') != std::string::npos) {
        QHostAddress address;
        if (!address.setAddress(QString::fromStdString(host)) || address.protocol() != QAbstractSocket::IPv6Protocol)
            return false;
        return address.isLoopback();
    }
    return isLoopbackIpv4(host);
}

bool UrlPolicy::isAllowedRemote(const Url& url)
{
    const std::string scheme = url.scheme();
    const std::string host = url.host();
    if (host.empty())
        return false;
    if (scheme == "https")
        return true;
    if (scheme == "http")
        return isLoopbackHost(host);
    return false;
}

std::optional<std::string> UrlPolicy::refusalOf(const QUrl& url)
{
    if (!url.isValid())
        return "the URL cannot be parsed";
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return "the URL has no host";
        return std::nullopt;
    }
    if (scheme == QLatin1String("http")) {
        if (url.host().isEmpty())
            return "the URL has no host";
        if (!isLoopbackHost(url.host().toStdString()))
            return "plain http is allowed to this machine only; use https";
        return std::nullopt;
    }
    if (scheme.isEmpty())
        return "the URL has no scheme";
    return "the scheme \"" + scheme.toStdString() + "\" is not allowed; use https";
}

bool UrlPolicy::isAllowedRemote(std::string_view text)
{
    const auto url = Url::parse(text);
    return url && isAllowedRemote(*url);
}

} // namespace molvan::url
