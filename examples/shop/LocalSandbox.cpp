#include "LocalSandbox.h"

#include "core/SandboxServer.h"

#include <httplib.h>

namespace shop {

namespace {

using molvan::sandbox::Json;

// The external sandbox's whole request log, from its control route.
std::expected<Json, std::string> externalRequestLog(const std::string& url)
{
    httplib::Client client(url);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    const auto res = client.Get("/__sandbox/requests");
    if (!res)
        return std::unexpected("no answer from " + url + "/__sandbox/requests: " + httplib::to_string(res.error()));
    if (res->status != 200)
        return std::unexpected(url + "/__sandbox/requests answered " + std::to_string(res->status) + ": " + res->body.substr(0, 200));
    Json log = Json::parse(res->body, nullptr, false);
    if (!log.is_array())
        return std::unexpected(url + "/__sandbox/requests answered no list");
    return log;
}

std::string summaryLine(const Json& entry)
{
    std::string line = entry.value("method", std::string()) + " " + entry.value("path", std::string());
    const std::string operation = entry.value("operation", std::string());
    if (!operation.empty())
        line += " " + operation;
    if (entry.contains("status") && entry["status"].is_number_integer())
        line += " -> " + std::to_string(entry["status"].get<int>());
    return line;
}

} // namespace

std::expected<std::unique_ptr<LocalSandbox>, std::string> LocalSandbox::start(const Options& options)
{
    std::unique_ptr<LocalSandbox> sandbox(new LocalSandbox());
    if (!options.externalURL.empty()) {
        sandbox->m_url = options.externalURL;
        while (!sandbox->m_url.empty() && sandbox->m_url.back() == '/')
            sandbox->m_url.pop_back();
        // A sandbox that cannot be reached now still gets its chance; the checkout will say what fails.
        if (const auto log = externalRequestLog(sandbox->m_url))
            sandbox->m_externalLogStart = log->size();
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

std::expected<std::vector<std::string>, std::string> LocalSandbox::requestSummary() const
{
    std::vector<std::string> lines;
    if (m_server) {
        for (const auto& entry : m_server->state().requests())
            lines.push_back(summaryLine(entry));
        return lines;
    }
    const auto log = externalRequestLog(m_url);
    if (!log)
        return std::unexpected(log.error());
    // A log emptied meanwhile (another client reset the sandbox) starts again at its beginning.
    const std::size_t start = m_externalLogStart <= log->size() ? m_externalLogStart : 0;
    for (std::size_t i = start; i < log->size(); ++i)
        lines.push_back(summaryLine((*log)[i]));
    return lines;
}

} // namespace shop
