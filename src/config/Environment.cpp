#include "config/Environment.h"

#include "config/WebHosts.h"
#include "config/WebRoute.h"
#include "platform/url/UrlPolicy.h"

#include <mutex>
#include <utility>
#include <vector>

namespace molvan::environment {

namespace {

// The one table of our servers. The custom row's texts live in the settings below.
struct Hosts {
    Environment environment;
    const char* name;
    const char* web;
    const char* api;
};

constexpr std::array<Hosts, 4> hostTable = {{
    {Environment::live, "live", "https://www.molvan.com", "https://api.molvan.com"},
    {Environment::sandbox, "sandbox", "https://www.sandbox.molvan.com", "https://api.sandbox.molvan.com"},
    // Stage's web host is the QA one; its API host is a second production one, by design.
    {Environment::stage, "stage", "https://www.stage.qa.molvan.com", "https://api-m.molvan.com"},
    {Environment::custom, "custom", "", ""},
}};

std::mutex g_customMutex;
std::string g_customWeb;
std::string g_customAPI;

const Hosts& hosts(Environment e)
{
    for (const auto& row : hostTable) {
        if (row.environment == e)
            return row;
    }
    return hostTable.back();
}

// Checks a custom setting and brings it to its stored form, or says why it is refused.
std::expected<std::string, std::string> normalisedCustomURL(std::string text)
{
    if (text.empty())
        return std::string();
    if (text.back() == '/')
        text.pop_back();
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid())
        return std::unexpected("it cannot be parsed");
    if (!url.path().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return std::unexpected("give a scheme, a host and a port only (no path, query, fragment or user)");
    if (auto why = url::UrlPolicy::refusalOf(url))
        return std::unexpected(std::move(*why));
    return text;
}

bool isQueryItemCharacter(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '.': case '_': case '~':
    case '!': case '$': case '\'': case '(': case ')': case '*': case '+': case ',': case ';':
    case ':': case '@': case '/': case '?':
        return true;
    default:
        return false;
    }
}

std::string queryText(const std::vector<std::pair<std::string, std::optional<std::string>>>& items)
{
    std::string text = "?";
    bool first = true;
    for (const auto& [name, value] : items) {
        if (!first)
            text += '&';
        first = false;
        text += encodeQueryComponent(name);
        if (value) {
            text += '=';
            text += encodeQueryComponent(*value);
        }
    }
    return text;
}

std::optional<QUrl> strictURL(const std::string& text)
{
    QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

struct RouteAddress {
    std::optional<std::string> text;
    std::optional<QUrl> url;
};

std::optional<RouteAddress> webRouteAddress(Environment e, const WebRoute& route, const std::string& payToken,
                                            const std::string& authToken)
{
    const std::string base = baseURL(e);
    // A custom checkout without its setting would build a relative address with the token in it; there is
    // nowhere sound to send the buyer, so there is no address.
    if (base.empty())
        return std::nullopt;

    std::vector<std::pair<std::string, std::optional<std::string>>> items = {
        {"token", payToken}, {"redirect_uri", std::string(molvanxoRedirect)}, {"inapp_xo", std::string("1")}};
    const auto kind = route.kind();
    if (kind == WebRoute::Kind::fallback) {
        items.emplace_back("fundingSource", "molvan");
        items.emplace_back("trelisJS", "true");
        items.emplace_back("useraction", "commit");
    }
    const std::string query = queryText(items);

    std::string path;
    std::string anchor;
    switch (kind) {
    case WebRoute::Kind::fallback:
        path = "/checkoutnow";
        break;
    case WebRoute::Kind::addCard:
        path = "/checkoutnow";
        anchor = "#/checkout/review/sidebar/sidebarAddCard/addCardFlow/addCard";
        break;
    case WebRoute::Kind::addShippingAddress:
        path = "/checkoutnow";
        anchor = "#/checkout/review/sidebar/addShipping";
        break;
    case WebRoute::Kind::paymentMethodRights:
    case WebRoute::Kind::custom:
        break;
    }

    const std::string pageText = base + path + query;
    const auto page = strictURL(pageText);
    if (!page)
        return std::nullopt;

    RouteAddress address;
    if (!anchor.empty()) {
        const QUrl resolved = page->resolved(QUrl(QString::fromStdString(anchor), QUrl::StrictMode));
        if (resolved.isValid())
            address.url = resolved;
    }
    if (!address.url) {
        const auto withToken = strictURL(pageText + "&euat=1#" + authToken);
        address.url = withToken ? *withToken : *page;
    }
    if (kind == WebRoute::Kind::fallback)
        address.text = pageText + "&euat=1#" + authToken + anchor;
    else
        address.text = pageText + anchor;
    return address;
}

} // namespace

std::optional<Redirect> redirectFromRaw(const std::string& raw)
{
    if (raw == molvanxoRedirect)
        return Redirect::molvanxo;
    return std::nullopt;
}

std::optional<Environment> fromRaw(int raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<Environment>(raw);
}

std::string name(Environment e)
{
    return hosts(e).name;
}

std::string baseURL(Environment e)
{
    if (e == Environment::custom)
        return customWebURL();
    return hosts(e).web;
}

std::string apiURL(Environment e)
{
    if (e == Environment::custom)
        return customAPIURL();
    return hosts(e).api;
}

std::expected<void, std::string> setCustomURLs(const std::string& webURL, const std::string& apiURL)
{
    auto web = normalisedCustomURL(webURL);
    if (!web)
        return std::unexpected("the custom web URL is refused: " + web.error());
    auto api = normalisedCustomURL(apiURL);
    if (!api)
        return std::unexpected("the custom API URL is refused: " + api.error());
    {
        std::lock_guard lock(g_customMutex);
        g_customWeb = *web;
        g_customAPI = std::move(*api);
    }
    // The GraphQL client reads the custom server from its own setting; keep the two one.
    WebHosts::setCustomWebBaseURL(web->empty() ? QUrl() : QUrl(QString::fromStdString(*web)));
    return {};
}

std::string customWebURL()
{
    std::lock_guard lock(g_customMutex);
    return g_customWeb;
}

std::string customAPIURL()
{
    std::lock_guard lock(g_customMutex);
    return g_customAPI;
}

std::optional<QUrl> url(Environment e)
{
    const std::string base = baseURL(e);
    if (base.empty())
        return std::nullopt;
    return strictURL(base);
}

std::optional<QUrl> url(Environment e, const std::string& path,
                        const std::optional<std::map<std::string, std::optional<std::string>>>& query)
{
    const auto base = url(e);
    if (!base)
        return std::nullopt;
    std::string text = baseURL(e) + path;
    if (query) {
        std::vector<std::pair<std::string, std::optional<std::string>>> items(query->begin(), query->end());
        text += queryText(items);
    }
    return strictURL(text);
}

std::optional<QUrl> routeURL(Environment e, const WebRoute& route, const std::string& payToken,
                             const std::string& authToken)
{
    if (route.kind() == WebRoute::Kind::custom)
        return route.url();
    auto address = webRouteAddress(e, route, payToken, authToken);
    if (!address)
        return std::nullopt;
    return address->url;
}

std::optional<std::string> uriString(Environment e, const WebRoute& route, const std::string& payToken,
                                     const std::string& authToken)
{
    if (route.kind() == WebRoute::Kind::custom)
        return route.url().toString(QUrl::FullyEncoded).toStdString();
    auto address = webRouteAddress(e, route, payToken, authToken);
    if (!address)
        return std::nullopt;
    return address->text;
}

std::string encodeQueryComponent(const std::string& text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isQueryItemCharacter(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

} // namespace molvan::environment
