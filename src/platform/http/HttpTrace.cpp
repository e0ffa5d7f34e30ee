#include "platform/http/HttpTrace.h"

#include <algorithm>

namespace molvan::http {

namespace {

// Log lines stay one line per field whatever a value holds.
std::string printable(std::string_view text)
{
    std::string out(text);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, '?');
    return out;
}

constexpr auto kBaseParts = QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment;

} // namespace

std::string HttpTrace::originAndPath(const QUrl& url)
{
    // An unparseable URL is shown as nothing of itself: the part that broke it may be a token.
    if (!url.isValid())
        return "<invalid URL>";
    return url.toEncoded(kBaseParts).toStdString();
}

std::string HttpTrace::safeUrl(const QUrl& url)
{
    if (!url.isValid())
        return "<invalid URL>";
    std::string text = url.toEncoded(kBaseParts).toStdString();
    if (!url.hasQuery())
        return text;
    // By hand rather than QUrlQuery, which would blur an item without "=" into one with an empty value.
    const std::string query = url.query(QUrl::FullyEncoded).toStdString();
    text += '?';
    std::size_t start = 0;
    bool firstItem = true;
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view item(query.data() + start, end - start);
        if (!firstItem)
            text += '&';
        firstItem = false;
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            text += item;
        } else {
            text += item.substr(0, eq);
            text += '=';
            text += kRedacted;
        }
        start = end + 1;
    }
    return text;
}

std::string HttpTrace::describe(const HttpRequest& request, const std::vector<std::string>& redactedHeaders)
{
    std::string text = printable(request.method) + " " + safeUrl(request.url);
    for (const auto& [name, value] : request.headers) {
        const bool secret = std::any_of(redactedHeaders.begin(), redactedHeaders.end(),
                                        [&](const std::string& r) { return HttpHeaders::sameName(r, name); });
        text += "\n" + printable(name) + ": " + (secret ? std::string(kRedacted) : printable(value));
    }
    text += "\nBody: ";
    text += request.body ? std::to_string(request.body->size()) + " bytes" : std::string("none");
    return text;
}

} // namespace molvan::http
