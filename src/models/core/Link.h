#pragma once

#include "platform/url/Url.h"

#include <optional>
#include <string_view>

namespace molvan::models {

// A URL made from a link text the server sent, with no base URL: the text must be a URI reference
// (RFC 3986) as it stands, absolute or relative. Nothing is trimmed, escaped or added; the empty text,
// a text with a blank, a non-ASCII character or a broken percent escape gives no URL.
//
// This only says what the text names. Whether a URL may be opened or fetched (https only, loopback
// http) is for the code that opens or fetches it to decide (url::UrlPolicy).
//
//   urlFromLinkText("https://example.test/cancel?token=EC-1");   // that URL
//   urlFromLinkText("/relative/path");                           // a relative URL
//   urlFromLinkText("");                                         // nothing
[[nodiscard]] inline std::optional<url::Url> urlFromLinkText(std::string_view text)
{
    return url::Url::parse(text);
}

} // namespace molvan::models
