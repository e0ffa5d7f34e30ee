#pragma once

#include "platform/url/Url.h"

#include <string_view>

namespace molvan::url {

// Which URLs from outside (server links, image URLs, the web button's page URL) may be loaded or opened.
//
//   if (!url::UrlPolicy::isAllowedRemote(*imageUrl)) return noImage();
class UrlPolicy {
public:
    // https with a host, or plain http to a loopback host. Relative references and every other scheme
    // (file:, data:, javascript:, app schemes) are refused.
    [[nodiscard]] static bool isAllowedRemote(const Url& url);
    [[nodiscard]] static bool isAllowedRemote(std::string_view text);

    // "localhost", 127.0.0.0/8 in dotted-decimal form, or the IPv6 loopback (with or without brackets).
    [[nodiscard]] static bool isLoopbackHost(std::string_view host);
};

} // namespace molvan::url
