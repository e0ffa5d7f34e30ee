#include "core/SandboxServer.h"

#include <algorithm>
#include <csignal>

namespace molvan::sandbox {

namespace {

bool isLoopback(const std::string& host)
{
    return host == "127.0.0.1" || host == "::1" || host == "localhost" || host.rfind("127.", 0) == 0;
}

// The drop fault closes sockets under the server's feet; its next write must fail with an error, not
// kill the process.
void ignoreBrokenPipes()
{
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
}

} // namespace

std::expected<std::unique_ptr<SandboxServer>, std::string> SandboxServer::start(SandboxOptions options)
{
    if (!isLoopback(options.host))
        return std::unexpected("the sandbox listens on loopback only, not on " + options.host);
    FixtureStore fixtures;
    std::string error;
    if (!fixtures.load(options.fixtureDir, error))
        return std::unexpected(error);
    if (!fixtures.find(options.defaultFixture))
        return std::unexpected("no fixture named " + options.defaultFixture + " in " + options.fixtureDir);

    ignoreBrokenPipes();
    std::unique_ptr<SandboxServer> server(new SandboxServer());
    server->m_host = options.host == "localhost" ? "127.0.0.1" : options.host;
    server->m_state = std::make_unique<SandboxState>(std::move(fixtures), options.defaultFixture);
    server->m_server.set_payload_max_length(16 * 1024 * 1024);
    // One request per connection ("Connection: close"): a client never reuses a connection the server
    // is about to drop, and stopping never waits for idle keep-alive connections to time out.
    server->m_server.set_keep_alive_max_count(1);
    // Read each connection's head as sent before the parser drops its empty header values.
    server->m_server.new_task_queue = [state = server->m_state.get()] {
        return state->rawHeads().makeTaskQueue(std::max(8u, std::thread::hardware_concurrency()));
    };
    Router router(server->m_server, *server->m_state);
    server->m_modules = builtinModules();
    for (auto& module : server->m_modules)
        module->registerRoutes(router);
    server->m_server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (res.status == 404 && res.body.empty())
            res.set_content(R"({"errors":[{"message":"sandbox: no route for )" + req.method + " " + req.path + "\"}]}",
                "application/json");
    });

    if (options.port == 0) {
        server->m_port = server->m_server.bind_to_any_port(server->m_host);
        if (server->m_port < 0)
            return std::unexpected("cannot bind to " + server->m_host);
    } else {
        if (!server->m_server.bind_to_port(server->m_host, options.port))
            return std::unexpected("cannot bind to " + server->m_host + ":" + std::to_string(options.port));
        server->m_port = options.port;
    }
    server->m_state->rawHeads().setServerPort(server->m_port);
    server->m_thread = std::thread([s = server.get()] {
        s->m_server.listen_after_bind();
        s->m_loopEnded = true;
    });
    // stop() only takes effect once the loop runs, so hand the server out after that.
    while (!server->m_server.is_running() && !server->m_loopEnded)
        std::this_thread::yield();
    return server;
}

SandboxServer::~SandboxServer()
{
    stop();
}

void SandboxServer::stop()
{
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string SandboxServer::url() const
{
    const bool v6 = m_host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + m_host + "]" : m_host) + ":" + std::to_string(m_port);
}

std::vector<std::string> SandboxServer::moduleNames() const
{
    std::vector<std::string> names;
    for (const auto& module : m_modules)
        names.push_back(module->name());
    return names;
}

} // namespace molvan::sandbox
