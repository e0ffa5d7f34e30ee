#pragma once

#include "platform/dispatch/Scheduler.h"
#include "platform/http/HttpHeaders.h"

#include <QUrl>

#include <cstddef>
#include <optional>
#include <string>

namespace molvan::http {

// Time-out of a request unless it says otherwise: how long the transfer may go without any progress.
inline constexpr platform::Duration kDefaultTimeout = platform::seconds(60);
// Largest response body a buffered request accepts; bigger ones are refused and their download aborted.
inline constexpr std::size_t kMaxBodySize = 8 * 1024 * 1024;
// Redirects a request follows at most.
inline constexpr int kMaxRedirects = 5;

// One HTTP request, as a value. Headers go out exactly as written here (names in their case, empty
// values included); the transport adds only what HTTP itself needs (Host, Content-Length, Connection)
// and the stack's usual Accept-Encoding, Accept-Language and User-Agent when the request has none.
//
//   HttpRequest request{.method = "POST", .url = QUrl("https://host/graphql"),
//                       .headers = {{"Content-Type", "application/json"}}, .body = R"({"query":"..."})",
//                       .carriesToken = true};
//   request.timeout = platform::seconds(10);
struct HttpRequest {
    // The method text as sent ("GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", ...).
    std::string method = "GET";
    // https, or http to loopback (127.0.0.0/8, ::1, localhost); anything else is refused unsent.
    QUrl url;
    HttpHeaders headers;
    // Absent or empty: no bytes after the head (every request but HEAD carries a Content-Length, 0 here,
    // which is what keeps the stack from sending it twice).
    std::optional<std::string> body;
    // Longest stretch without progress before the request fails as timed out; absent: never.
    std::optional<platform::Duration> timeout = kDefaultTimeout;
    // A request that carries a token follows only redirects to its own origin (scheme, host, port).
    bool carriesToken = false;
    // Buffered requests only; a streamed body is handed over as it arrives and never accumulated.
    std::size_t maxBodySize = kMaxBodySize;
    // Redirects followed at most (each hop checked by HttpPolicy); 0: none followed, the 3xx answer comes
    // back as the response.
    int maxRedirects = kMaxRedirects;
    // Sent over connections of their own, never shared with the other requests: a best-effort request
    // (an analytics upload) whose connection the server cuts must not take down a request that shares the
    // host with it, such as the payment's approval.
    bool ownConnections = false;
};

} // namespace molvan::http
