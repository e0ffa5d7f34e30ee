#pragma once

#include "platform/http/HttpRequest.h"

#include <QUrl>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace molvan::http {

// Texts of requests for log lines, with secrets taken out.
//
//   log(HttpTrace::describe(request, {"x-molvan-internal-euat", "Authorization"}));
//   // POST https://host/graphql?auth=<redacted>
//   // Accept: application/json
//   // x-molvan-internal-euat: <redacted>
//   // Body: 42 bytes
class HttpTrace {
public:
    static constexpr std::string_view kRedacted = "<redacted>";

    // Method, URL (see safeUrl), one "Name: value" line per header in order, with the value of every
    // header named in `redactedHeaders` (ignoring letter case) replaced, and the body's size (never its
    // bytes: a body may carry tokens, the caller logs what it knows to be safe).
    [[nodiscard]] static std::string describe(const HttpRequest& request, const std::vector<std::string>& redactedHeaders);
    // The URL without user name, password and fragment, with every query value redacted (names kept).
    [[nodiscard]] static std::string safeUrl(const QUrl& url);
    // Scheme, host, port and path only: what error texts may show.
    [[nodiscard]] static std::string originAndPath(const QUrl& url);
};

} // namespace molvan::http
