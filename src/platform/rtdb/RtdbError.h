#pragma once

#include "molvan/Error.h"

#include <memory>
#include <string>

namespace molvan::rtdb {

enum class RtdbErrorKind {
    notConfigured,   // the app lacks a URL or key, or a URL is refused by the network policy
    invalidPath,     // a path segment breaks the database's key rules
    signInFailed,    // the identity service refused the custom token, or answered something unreadable
    notSignedIn,     // an operation that needs an ID token ran before any sign-in succeeded
    permissionDenied,// the database refused the read or write (401/403, or a stream "cancel")
    serverError,     // any other non-2xx answer
    network,         // the request failed in transport (time-out, connection, TLS, redirect rules)
    protocol,        // the stream or a body broke the wire format
};

// An error of the realtime-database client. Descriptions never hold a URL's query (where the ID token
// and API key travel), a token or a written value.
//
//   if (error->kind() == rtdb::RtdbErrorKind::permissionDenied) ...
class RtdbError final : public Error {
public:
    RtdbError(RtdbErrorKind kind, std::string detail)
        : m_kind(kind)
        , m_detail(std::move(detail))
    {
    }

    [[nodiscard]] RtdbErrorKind kind() const { return m_kind; }
    [[nodiscard]] const std::string& detail() const { return m_detail; }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] std::string domain() const override { return "RtdbError"; }

private:
    RtdbErrorKind m_kind;
    std::string m_detail;
};

[[nodiscard]] inline ErrorPtr makeRtdbError(RtdbErrorKind kind, std::string detail)
{
    return std::make_shared<RtdbError>(kind, std::move(detail));
}

} // namespace molvan::rtdb
