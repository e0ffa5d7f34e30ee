#include "network/GraphQLServer.h"

#include "config/WebHosts.h"

#include <mutex>

namespace molvan {

namespace {
std::mutex g_currentMutex;
GraphQLServer& currentServer()
{
    static GraphQLServer server = GraphQLServer::sandbox();
    return server;
}
} // namespace

GraphQLServer GraphQLServer::stage(std::string host, std::string scheme)
{
    GraphQLServer s(Case::stage);
    s.m_host = std::move(host);
    s.m_scheme = std::move(scheme);
    return s;
}

GraphQLServer GraphQLServer::custom(QUrl webBase)
{
    GraphQLServer s(Case::custom);
    s.m_host = webBase.host().toStdString();
    s.m_scheme = webBase.scheme().toStdString();
    s.m_base = std::move(webBase);
    return s;
}

GraphQLServer GraphQLServer::forEnvironment(Environment environment)
{
    switch (environment) {
    case Environment::sandbox:
        return sandbox();
    case Environment::custom:
        return custom(WebHosts::customWebBaseURL());
    case Environment::live:
    case Environment::stage:
        break;
    }
    return production();
}

std::vector<GraphQLServer> GraphQLServer::allCases()
{
    return {sandbox(), production(), stage("", "")};
}

GraphQLServer GraphQLServer::current()
{
    std::lock_guard lock(g_currentMutex);
    return currentServer();
}

void GraphQLServer::setCurrent(GraphQLServer server)
{
    std::lock_guard lock(g_currentMutex);
    currentServer() = std::move(server);
}

QUrl GraphQLServer::url() const
{
    QUrl url;
    switch (m_case) {
    case Case::sandbox:
        url.setScheme("https");
        url.setHost(WebHosts::sandboxWebHost);
        url.setPath("/graphql");
        break;
    case Case::production:
        url.setScheme("https");
        url.setHost(WebHosts::productionWebHost);
        url.setPath("/graphql");
        break;
    case Case::stage:
        url.setScheme(QString::fromStdString(m_scheme));
        url.setHost(QString::fromStdString(m_host), QUrl::StrictMode);
        url.setPath("/graphql");
        break;
    case Case::custom: {
        if (!m_base.isValid() || m_base.host().isEmpty())
            return {};
        url = m_base.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
        url.setPath(url.path() + "/graphql");
        break;
    }
    }
    if (!url.isValid() || url.host().isEmpty() || url.scheme().isEmpty())
        return {};
    return url;
}

bool GraphQLServer::operator==(const GraphQLServer& other) const
{
    if (m_case != other.m_case)
        return false;
    if (m_case == Case::custom)
        return m_base == other.m_base;
    return m_case != Case::stage || (m_host == other.m_host && m_scheme == other.m_scheme);
}

} // namespace molvan
