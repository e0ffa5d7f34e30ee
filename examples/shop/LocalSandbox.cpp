#include "LocalSandbox.h"

#include "core/SandboxServer.h"

namespace shop {

std::expected<std::unique_ptr<LocalSandbox>, std::string> LocalSandbox::start(const Options& options)
{
    std::unique_ptr<LocalSandbox> sandbox(new LocalSandbox());
    if (!options.externalURL.empty()) {
        sandbox->m_url = options.externalURL;
        while (!sandbox->m_url.empty() && sandbox->m_url.back() == '/')
            sandbox->m_url.pop_back();
        return sandbox;
    }
    molvan::sandbox::SandboxOptions serverOptions;
    serverOptions.port = 0;
    serverOptions.defaultFixture = options.defaultFixture;
    auto server = molvan::sandbox::SandboxServer::start(serverOptions);
    if (!server)
        return std::unexpected("the sandbox did not start: " + server.error());
    sandbox->m_server = std::move(*server);
    sandbox->m_url = sandbox->m_server->url();
    return sandbox;
}

LocalSandbox::~LocalSandbox()
{
    if (m_server)
        m_server->stop();
}

long LocalSandbox::requestCount() const
{
    if (!m_server)
        return -1;
    return static_cast<long>(m_server->state().requests().size());
}

} // namespace shop
