#pragma once

#include "config/Environment.h"

#include <QUrl>

#include <functional>
#include <string>
#include <vector>

namespace molvan {

// The GraphQL endpoint an operation is posted to.
//
// `sandbox` and `production` are the Molvan web hosts over https; `stage` carries a host and a scheme of
// its own. `custom` is the custom environment's endpoint: its base address + "/graphql", or no address
// at all when the custom base is not set, in which case nothing can be sent.
//
//   auto server = GraphQLServer::forEnvironment(state.environment);
//   QUrl endpoint = server.url();   // https://www.sandbox.molvan.com/graphql
class GraphQLServer {
public:
    enum class Case { sandbox = 0, production = 1, stage = 2, custom = 3 };

    [[nodiscard]] static GraphQLServer sandbox() { return GraphQLServer(Case::sandbox); }
    [[nodiscard]] static GraphQLServer production() { return GraphQLServer(Case::production); }
    [[nodiscard]] static GraphQLServer stage(std::string host, std::string scheme);
    [[nodiscard]] static GraphQLServer custom(QUrl webBase);

    // The server of an environment: sandbox for sandbox, production for live and stage (by design),
    // the custom base for custom (never production: a custom checkout keeps its tokens on its own
    // server).
    [[nodiscard]] static GraphQLServer forEnvironment(Environment environment);

    // sandbox, production, stage("", "").
    [[nodiscard]] static std::vector<GraphQLServer> allCases();

    // Settable, initially sandbox; nothing in the checkout reads it (request sites choose their server).
    [[nodiscard]] static GraphQLServer current();
    static void setCurrent(GraphQLServer server);

    [[nodiscard]] Case kind() const { return m_case; }
    [[nodiscard]] const std::string& host() const { return m_host; }
    [[nodiscard]] const std::string& scheme() const { return m_scheme; }

    // The endpoint. A server whose parts form no URL gives an empty, invalid URL: callers refuse to
    // send to it.
    [[nodiscard]] QUrl url() const;
    // "Molvan Native SDK/1.0.0" for every server.
    [[nodiscard]] std::string description() const { return "Molvan Native SDK/1.0.0"; }

    bool operator==(const GraphQLServer& other) const;

private:
    explicit GraphQLServer(Case c)
        : m_case(c)
    {
    }

    Case m_case;
    std::string m_host;
    std::string m_scheme;
    QUrl m_base;
};

} // namespace molvan

template<>
struct std::hash<molvan::GraphQLServer> {
    std::size_t operator()(const molvan::GraphQLServer& s) const noexcept
    {
        std::size_t h = std::hash<int>()(static_cast<int>(s.kind()));
        h = h * 31 + std::hash<std::string>()(s.host());
        return h * 31 + std::hash<std::string>()(s.scheme());
    }
};
