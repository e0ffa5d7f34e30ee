#include "network/HTTPHeader.h"

namespace molvan {

namespace {

constexpr std::array<std::pair<HTTPHeader, std::string_view>, httpHeaderCount> kTable {{
    {HTTPHeader::Accept, "Accept"},
    {HTTPHeader::AcceptCharset, "Accept-Charset"},
    {HTTPHeader::AcceptEncoding, "Accept-Encoding"},
    {HTTPHeader::AcceptLanguage, "Accept-Language"},
    {HTTPHeader::AcceptRanges, "Accept-Ranges"},
    {HTTPHeader::AccessControlAllowCredentials, "Access-Control-Allow-Credentials"},
    {HTTPHeader::AccessControlAllowHeaders, "Access-Control-Allow-Headers"},
    {HTTPHeader::AccessControlAllowMethods, "Access-Control-Allow-Methods"},
    {HTTPHeader::AccessControlAllowOrigin, "Access-Control-Allow-Origin"},
    {HTTPHeader::AccessControlExposeHeaders, "Access-Control-Expose-Headers"},
    {HTTPHeader::AccessControlMaxAge, "Access-Control-Max-Age"},
    {HTTPHeader::AccessControlRequestHeaders, "Access-Control-Request-Headers"},
    {HTTPHeader::AccessControlRequestMethod, "Access-Control-Request-Method"},
    {HTTPHeader::Age, "Age"},
    {HTTPHeader::Allow, "Allow"},
    {HTTPHeader::AltSvc, "Alt-Svc"},
    {HTTPHeader::Authorization, "Authorization"},
    {HTTPHeader::CacheControl, "Cache-Control"},
    {HTTPHeader::ClearSiteData, "Clear-Site-Data"},
    {HTTPHeader::Connection, "Connection"},
    {HTTPHeader::ContentDisposition, "Content-Disposition"},
    {HTTPHeader::ContentEncoding, "Content-Encoding"},
    {HTTPHeader::ContentLanguage, "Content-Language"},
    {HTTPHeader::ContentLength, "Content-Length"},
    {HTTPHeader::ContentLocation, "Content-Location"},
    {HTTPHeader::ContentRange, "Content-Range"},
    {HTTPHeader::ContentSercurityPolicy, "Content-Security-Policy"},
    {HTTPHeader::ContentSecurityPolicyReportOnly, "Content-Security-Policy-Report-Only"},
    {HTTPHeader::ContentType, "Content-Type"},
    {HTTPHeader::Cookie, "Cookie"},
    {HTTPHeader::CrossOriginResourcePolicy, "Cross-Origin-Resource-Policy"},
    {HTTPHeader::DNT, "DNT"},
    {HTTPHeader::Date, "Date"},
    {HTTPHeader::ETag, "ETag"},
    {HTTPHeader::EarlyData, "Early-Data"},
    {HTTPHeader::Expect, "Expect"},
    {HTTPHeader::ExpectCT, "Expect-CT"},
    {HTTPHeader::Expires, "Expires"},
    {HTTPHeader::FeaturePolicy, "Feature-Policy"},
    {HTTPHeader::Forwarded, "Forwarded"},
    {HTTPHeader::From, "From"},
    {HTTPHeader::Host, "Host"},
    {HTTPHeader::IfMatch, "If-Match"},
    {HTTPHeader::IfModifiedSince, "If-Modified-Since"},
    {HTTPHeader::IfNoneMatch, "If-None-Match"},
    {HTTPHeader::IfRange, "If-Range"},
    {HTTPHeader::IfUnmodifiedSince, "If-Unmodified-Since"},
    {HTTPHeader::Index, "Index"},
    {HTTPHeader::KeepAlive, "Keep-Alive"},
    {HTTPHeader::LargeAllocation, "Large-Allocation"},
    {HTTPHeader::LastModified, "Last-Modified"},
    {HTTPHeader::Location, "Location"},
    {HTTPHeader::Origin, "Origin"},
    {HTTPHeader::Pragma, "Pragma"},
    {HTTPHeader::ProxyAuthenticate, "Proxy-Authenticate"},
    {HTTPHeader::ProxyAuthorization, "Proxy-Authorization"},
    {HTTPHeader::PublicKeyPins, "Public-Key-Pins"},
    {HTTPHeader::PublicKeyPinsReportOnly, "Public-Key-Pins-Report-Only"},
    {HTTPHeader::Range, "Range"},
    {HTTPHeader::Referer, "Referer"},
    {HTTPHeader::ReferrerPolicy, "Referrer-Policy"},
    {HTTPHeader::RetryAfter, "Retry-After"},
    {HTTPHeader::SecWebSocketAccept, "Sec-WebSocket-Accept"},
    {HTTPHeader::Server, "Server"},
    {HTTPHeader::ServerTiming, "Server-Timing"},
    {HTTPHeader::SetCookie, "Set-Cookie"},
    {HTTPHeader::SourceMap, "SourceMap"},
    {HTTPHeader::StrictTransportSecurity, "Strict-Transport-Security"},
    {HTTPHeader::TE, "TE"},
    {HTTPHeader::TimingAllowOrigin, "Timing-Allow-Origin"},
    {HTTPHeader::Tk, "Tk"},
    {HTTPHeader::Trailer, "Trailer"},
    {HTTPHeader::TransferEncoding, "Transfer-Encoding"},
    {HTTPHeader::UpgradeInsecureRequests, "Upgrade-Insecure-Requests"},
    {HTTPHeader::UserAgent, "User-Agent"},
    {HTTPHeader::Vary, "Vary"},
    {HTTPHeader::Via, "Via"},
    {HTTPHeader::WWWAuthenticate, "WWW-Authenticate"},
    {HTTPHeader::Warning, "Warning"},
    {HTTPHeader::XContentTypeOptions, "X-Content-Type-Options"},
    {HTTPHeader::XDNSPrefetchControl, "X-DNS-Prefetch-Control"},
    {HTTPHeader::XForwardedFor, "X-Forwarded-For"},
    {HTTPHeader::XForwardedHost, "X-Forwarded-Host"},
    {HTTPHeader::XForwardedProto, "X-Forwarded-Proto"},
    {HTTPHeader::XFrameProto, "X-Frame-Proto"},
    {HTTPHeader::XXSSProtection, "X-XSS-Protection"},
    {HTTPHeader::AppName, "x-app-name"},
    {HTTPHeader::AppVersion, "x-app-version"},
    {HTTPHeader::CorelationId, "x-ml-corrid"},
    {HTTPHeader::AuthToken, "x-molvan-internal-euat"},
    {HTTPHeader::PayToken, "molvan-client-context"},
}};

constexpr bool tableFollowsTheEnum()
{
    for (std::size_t i = 0; i < httpHeaderCount; ++i)
        if (static_cast<std::size_t>(kTable[i].first) != i)
            return false;
    return true;
}
static_assert(tableFollowsTheEnum(), "one row per case, in case order");

} // namespace

std::string_view rawValue(HTTPHeader header)
{
    return kTable[static_cast<std::size_t>(header)].second;
}

std::optional<HTTPHeader> httpHeaderFromRawValue(std::string_view raw)
{
    for (const auto& [header, text] : kTable)
        if (text == raw)
            return header;
    return std::nullopt;
}

const std::array<HTTPHeader, httpHeaderCount>& allHTTPHeaders()
{
    static const auto all = [] {
        std::array<HTTPHeader, httpHeaderCount> out {};
        for (std::size_t i = 0; i < httpHeaderCount; ++i)
            out[i] = kTable[i].first;
        return out;
    }();
    return all;
}

} // namespace molvan
