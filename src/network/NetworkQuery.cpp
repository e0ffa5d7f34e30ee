#include "network/NetworkQuery.h"

#include "config/WebHosts.h"
#include "network/GraphQLHeaders.h"

#include <nlohmann/json.hpp>

namespace molvan {

GQLHeaderMap NetworkQuery::headers() const
{
    return GraphQLHeaders::forQuery(
        {.authToken = m_authToken, .clientContext = m_clientID, .origin = WebHosts::productionWebOrigin()});
}

std::optional<std::string> NetworkQuery::encode() const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["query"] = m_query;
    nlohmann::ordered_json variables = nlohmann::ordered_json::object();
    for (const auto& [name, value] : m_variables)
        variables[name] = value;
    body["variables"] = std::move(variables);
    try {
        return body.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

nlohmann::ordered_json NetworkQuery::params() const
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (!m_query.empty())
        out["query"] = m_query;
    if (!m_variables.empty()) {
        out["variables"] = nlohmann::ordered_json::object();
        for (const auto& [name, value] : m_variables)
            out["variables"][name] = value;
    }
    if (const std::string name = operationName(); !name.empty())
        out["operationName"] = name;
    return out;
}

std::string NetworkQuery::appVersion()
{
    // The framework's marketing version; the same text the engine reports as its version.
    return "1.0.9";
}

} // namespace molvan
