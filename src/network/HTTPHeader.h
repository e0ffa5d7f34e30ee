#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace molvan {

// The header names of the plain request path, the finishing request and the analytics upload: the
// common standard names and the Molvan API's own. A request sets one field per entry under the name's
// raw value. Construction from text is exact (letter case included).
//
//   HTTPHeaders headers = HTTPHeaderMap::jsonType();
//   headers[HTTPHeader::AuthToken] = accessToken;
//   rawValue(HTTPHeader::PayToken);   // "molvan-client-context"
enum class HTTPHeader {
    Accept,
    AcceptCharset,
    AcceptEncoding,
    AcceptLanguage,
    AcceptRanges,
    AccessControlAllowCredentials,
    AccessControlAllowHeaders,
    AccessControlAllowMethods,
    AccessControlAllowOrigin,
    AccessControlExposeHeaders,
    AccessControlMaxAge,
    AccessControlRequestHeaders,
    AccessControlRequestMethod,
    Age,
    Allow,
    AltSvc,
    Authorization,
    CacheControl,
    ClearSiteData,
    Connection,
    ContentDisposition,
    ContentEncoding,
    ContentLanguage,
    ContentLength,
    ContentLocation,
    ContentRange,
    ContentSercurityPolicy,
    ContentSecurityPolicyReportOnly,
    ContentType,
    Cookie,
    CrossOriginResourcePolicy,
    DNT,
    Date,
    ETag,
    EarlyData,
    Expect,
    ExpectCT,
    Expires,
    FeaturePolicy,
    Forwarded,
    From,
    Host,
    IfMatch,
    IfModifiedSince,
    IfNoneMatch,
    IfRange,
    IfUnmodifiedSince,
    Index,
    KeepAlive,
    LargeAllocation,
    LastModified,
    Location,
    Origin,
    Pragma,
    ProxyAuthenticate,
    ProxyAuthorization,
    PublicKeyPins,
    PublicKeyPinsReportOnly,
    Range,
    Referer,
    ReferrerPolicy,
    RetryAfter,
    SecWebSocketAccept,
    Server,
    ServerTiming,
    SetCookie,
    SourceMap,
    StrictTransportSecurity,
    TE,
    TimingAllowOrigin,
    Tk,
    Trailer,
    TransferEncoding,
    UpgradeInsecureRequests,
    UserAgent,
    Vary,
    Via,
    WWWAuthenticate,
    Warning,
    XContentTypeOptions,
    XDNSPrefetchControl,
    XForwardedFor,
    XForwardedHost,
    XForwardedProto,
    XFrameProto,
    XXSSProtection,
    AppName,
    AppVersion,
    CorelationId,
    AuthToken,
    PayToken,
};

inline constexpr std::size_t httpHeaderCount = 91;

[[nodiscard]] std::string_view rawValue(HTTPHeader header);
[[nodiscard]] std::optional<HTTPHeader> httpHeaderFromRawValue(std::string_view raw);
// Every case, in declaration order.
[[nodiscard]] const std::array<HTTPHeader, httpHeaderCount>& allHTTPHeaders();

} // namespace molvan
