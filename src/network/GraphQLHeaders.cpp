#include "network/GraphQLHeaders.h"

#include "network/HTTPHeader.h"

namespace molvan {

std::vector<std::pair<std::string, std::string>> GraphQLHeaders::build(const Values& values)
{
    return {
        {GQLHTTPHeader::accept().rawValue(), "application/json"},
        {GQLHTTPHeader::contentType().rawValue(), "application/json"},
        {GQLHTTPHeader::xMolvanAuthToken().rawValue(), values.authToken},
        {GQLHTTPHeader::molvanClientContext().rawValue(), values.clientContext},
        {GQLHTTPHeader::xAppName().rawValue(), NetworkQuery::appName},
        {GQLHTTPHeader::xAppVersion().rawValue(), NetworkQuery::appVersion()},
        {GQLHTTPHeader::origin().rawValue(), values.origin},
    };
}

GQLHeaderMap GraphQLHeaders::forQuery(const Values& values)
{
    GQLHeaderMap out;
    for (auto& [name, value] : build(values))
        out.emplace_back(GQLHTTPHeader::fromRawValue(name), std::move(value));
    return out;
}

HTTPHeaders GraphQLHeaders::forFetch(const Values& values)
{
    HTTPHeaders out;
    for (auto& [name, value] : build(values)) {
        // Every one of the seven names is a known header of the plain path.
        if (const auto header = httpHeaderFromRawValue(name))
            out[*header] = std::move(value);
    }
    return out;
}

} // namespace molvan
