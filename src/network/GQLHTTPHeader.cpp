#include "network/GQLHTTPHeader.h"

namespace molvan {

GQLHTTPHeader GQLHTTPHeader::fromRawValue(const std::string& raw)
{
    if (raw == "Accept")
        return accept();
    if (raw == "Content-Type")
        return contentType();
    if (raw == "Origin")
        return origin();
    if (raw == "User-Agent")
        return userAgent();
    return custom(raw);
}

std::vector<GQLHTTPHeader> GQLHTTPHeader::allCases()
{
    return {accept(), contentType(), origin(), userAgent(), custom("")};
}

const GQLHTTPHeader& GQLHTTPHeader::xMolvanAuthToken()
{
    static const GQLHTTPHeader h = custom("x-molvan-internal-euat");
    return h;
}

const GQLHTTPHeader& GQLHTTPHeader::molvanClientContext()
{
    static const GQLHTTPHeader h = custom("molvan-client-context");
    return h;
}

const GQLHTTPHeader& GQLHTTPHeader::xAppName()
{
    static const GQLHTTPHeader h = custom("x-app-name");
    return h;
}

const GQLHTTPHeader& GQLHTTPHeader::xAppVersion()
{
    static const GQLHTTPHeader h = custom("x-app-version");
    return h;
}

std::string GQLHTTPHeader::rawValue() const
{
    switch (m_case) {
    case Case::accept:
        return "Accept";
    case Case::contentType:
        return "Content-Type";
    case Case::origin:
        return "Origin";
    case Case::userAgent:
        return "User-Agent";
    case Case::custom:
        break;
    }
    return m_custom;
}

} // namespace molvan
