#pragma once

#include "molvan/Error.h"

#include <memory>
#include <string>

class QUrl;

namespace molvan::http {

// Why a request produced no usable HTTP answer. An HTTP status outside 2xx is not an HttpError: it is a
// response, judged by whoever asked.
enum class HttpErrorKind {
    invalidRequest,   // the request cannot be sent as given (unparseable URL, bad header or method text)
    urlRefused,       // the URL's scheme or host is not allowed (https only; plain http to loopback only)
    timedOut,         // nothing arrived for the request's time-out
    cannotConnect,    // host not found, connection refused, no network
    connectionLost,   // the connection dropped before the answer was complete
    tlsFailure,       // the TLS handshake or certificate check failed
    redirectRefused,  // a redirect broke the redirect rules (origin, downgrade, too many)
    bodyTooLarge,     // the response body is bigger than the request allows
    transportFailure, // any other failure of the transport
};

// A failed transfer, as a value. The description names the kind, a short detail and the method and URL
// without credentials, query or fragment, so it is safe for log lines and error reports.
//
//   if (outcome.error && outcome.error->kind() == HttpErrorKind::timedOut) retryLater();
//   log(outcome.error->description()); // "The request timed out (POST https://host/graphql)"
class HttpError final : public Error {
public:
    HttpError(HttpErrorKind kind, std::string detail, const std::string& method, const QUrl& url);
    HttpError(HttpErrorKind kind, std::string detail);

    [[nodiscard]] HttpErrorKind kind() const { return m_kind; }
    // The detail alone, e.g. "connection refused"; never holds a URL.
    [[nodiscard]] const std::string& detail() const { return m_detail; }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] std::string domain() const override { return "HttpError"; }
    [[nodiscard]] std::optional<int> code() const override { return static_cast<int>(m_kind); }
    // The detail, with the kind where the detail alone does not say it: "connection refused",
    // "timed out", "redirect refused: a redirect from https to http". Never the URL.
    [[nodiscard]] std::string readableReason() const override;

    [[nodiscard]] static std::string kindText(HttpErrorKind kind);

private:
    HttpErrorKind m_kind;
    std::string m_detail;
    std::string m_target; // "METHOD scheme://host:port/path", or empty
};

using HttpErrorPtr = std::shared_ptr<const HttpError>;

} // namespace molvan::http
