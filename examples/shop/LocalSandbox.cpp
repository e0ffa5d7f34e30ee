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

std::vector<std::string> LocalSandbox::fixtureNames() const
{
    return m_server ? m_server->state().fixtures().names() : std::vector<std::string>{};
}

std::vector<std::string> LocalSandbox::requestSummary() const
{
    std::vector<std::string> lines;
    if (!m_server)
        return lines;
    for (const auto& entry : m_server->state().requests()) {
        std::string line = entry.value("method", std::string()) + " " + entry.value("path", std::string());
        const std::string operation = entry.value("operation", std::string());
        if (!operation.empty())
            line += " " + operation;
        if (entry.contains("status") && entry["status"].is_number_integer())
            line += " -> " + std::to_string(entry["status"].get<int>());
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace shop
