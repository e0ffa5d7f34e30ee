#pragma once

#include "core/Module.h"
#include "core/SandboxState.h"

#include <httplib.h>

#include <atomic>
#include <expected>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace molvan::sandbox {

struct SandboxOptions {
    // Only loopback addresses are accepted: the sandbox never listens on the network.
    std::string host = "127.0.0.1";
    int port = 0; // 0 picks a free port
    std::string fixtureDir = MOLVAN_SANDBOX_FIXTURE_DIR;
    std::string defaultFixture = "plain-card";
};

// The sandbox server: loads the fixtures, binds, and serves on a thread of its own until stopped or
// destroyed. The same object backs the molvan-sandbox program and tests that run it in their process.
//
//   auto server = SandboxServer::start({});
//   if (!server) { std::cerr << server.error(); return 1; }
//   QString base = QString::fromStdString((*server)->url()); // "http://127.0.0.1:40123"
//   ... (*server)->state().requests() ...
class SandboxServer {
public:
    [[nodiscard]] static std::expected<std::unique_ptr<SandboxServer>, std::string> start(SandboxOptions options);
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] std::string url() const;
    [[nodiscard]] SandboxState& state() { return *m_state; }
    [[nodiscard]] std::vector<std::string> moduleNames() const;

    void stop();

private:
    SandboxServer() = default;

    std::string m_host;
    int m_port = 0;
    std::unique_ptr<SandboxState> m_state;
    httplib::Server m_server;
    std::vector<std::unique_ptr<Module>> m_modules;
    std::thread m_thread;
    std::atomic<bool> m_loopEnded = false;
};

} // namespace molvan::sandbox
