#pragma once

#include "network/GQLHTTPHeader.h"
#include "network/QueryVariables.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace molvan {

// The headers of an operation, in the order they are sent.
using GQLHeaderMap = std::vector<std::pair<GQLHTTPHeader, std::string>>;

// What every GraphQL operation of the checkout shares: the merchant's client ID and the buyer's access
// token, the document and its variables, the seven request headers, the JSON body, and the debug ID of
// the last answer. The operations (UserCheckoutQuery, CheckoutFinishQuery, ...) derive from it and set
// their document and variables in their constructors; QueryExecutor sends them.
//
//   auto query = std::make_shared<UserCheckoutQuery>(clientID, accessToken, payToken);
//   QueryExecutor::execute<UserCheckoutResult>(query, GraphQLServer::forEnvironment(env), completion);
//   // later: query->debugId()
class NetworkQuery {
public:
    virtual ~NetworkQuery() = default;
    NetworkQuery(const NetworkQuery&) = default;
    NetworkQuery& operator=(const NetworkQuery&) = default;

    [[nodiscard]] const std::string& clientID() const { return m_clientID; }
    [[nodiscard]] const std::string& authToken() const { return m_authToken; }

    [[nodiscard]] const std::string& query() const { return m_query; }
    void setQuery(std::string query) { m_query = std::move(query); }
    [[nodiscard]] const QueryVariables& variables() const { return m_variables; }
    void setVariables(QueryVariables variables) { m_variables = std::move(variables); }
    [[nodiscard]] const std::optional<std::string>& debugId() const { return m_debugId; }
    void setDebugId(std::optional<std::string> id) { m_debugId = std::move(id); }

    // Never sent: the document names its operation.
    [[nodiscard]] virtual std::string operationName() const { return {}; }
    [[nodiscard]] virtual std::string method() const { return "POST"; }

    // Built afresh on every read, in this order: Accept, Content-Type, x-molvan-internal-euat (the
    // access token, also when empty), molvan-client-context (the client ID), x-app-name, x-app-version,
    // Origin (the production web origin, in every environment).
    [[nodiscard]] GQLHeaderMap headers() const;

    // The body: {"query": <document>, "variables": {<name>: <text>, ...}}, nothing else. Absent when the
    // texts cannot be written as JSON (not UTF-8); the request then goes without a body.
    [[nodiscard]] std::optional<std::string> encode() const;

    // "query", "variables" and "operationName", each only when not empty. The body sent is encode(),
    // which never carries the operation name.
    [[nodiscard]] nlohmann::ordered_json params() const;

    // "x-app-version": the framework's short version.
    [[nodiscard]] static std::string appVersion();
    static constexpr const char* appName = "molvancheckout-ios";

protected:
    NetworkQuery(std::string clientID, std::string authToken)
        : m_clientID(std::move(clientID))
        , m_authToken(std::move(authToken))
    {
    }

private:
    std::string m_clientID;
    std::string m_authToken;
    std::string m_query;
    QueryVariables m_variables;
    std::optional<std::string> m_debugId;
};

} // namespace molvan
