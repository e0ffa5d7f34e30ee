#pragma once

#include "platform/url/Url.h"

#include <QUrl>

#include <optional>
#include <string>
#include <string_view>

namespace molvan::url {

// The one rule for which URLs may be loaded, fetched or opened: server links, image URLs, the web
// button's page URL, the custom environment's settings, every request and redirect hop.
//
//   if (!url::UrlPolicy::isAllowedRemote(*imageUrl)) return noImage();
//   if (auto why = url::UrlPolicy::refusalOf(qurl)) refuse(*why);
class UrlPolicy {
public:
    // https with a host, or plain http to a loopback host. Relative references and every other scheme
    // (file:, data:, javascript:, app schemes) are refused.
    [[nodiscard]] static bool isAllowedRemote(const Url& url);
    [[nodiscard]] static bool isAllowedRemote(std::string_view text);
    [[nodiscard]] static bool isAllowedRemote(const QUrl& url) { return !refusalOf(url); }
    // Why the URL breaks the rule, in a phrase for a developer ("plain http is allowed to this machine
    // only; use https"), or nothing when it keeps it.
    [[nodiscard]] static std::optional<std::string> refusalOf(const QUrl& url);

    // "localhost", 127.0.0.0/8 in dotted-decimal form, or the IPv6 loopback (with or without brackets).
    [[nodiscard]] static bool isLoopbackHost(std::string_view host);
};

} // namespace molvan::url
