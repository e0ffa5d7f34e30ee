#pragma once

#include <expected>
#include <memory>
#include <string>
#include <vector>

namespace molvan::sandbox {
class SandboxServer;
}

namespace shop {

// Where the demo's checkout is sent: the sandbox server started inside this process on a free loopback
// port, or a sandbox the user started elsewhere (`./run sandbox`) and named with --sandbox-url.
//
//   auto sandbox = LocalSandbox::start({});
//   if (!sandbox) { std::cerr << sandbox.error(); return 1; }
//   std::string base = (*sandbox)->url();   // "http://127.0.0.1:40123"
class LocalSandbox final {
public:
    struct Options {
        std::string externalURL; // empty: start one in this process
        std::string defaultFixture = "plain-card";
    };

    [[nodiscard]] static std::expected<std::unique_ptr<LocalSandbox>, std::string> start(const Options& options);
    ~LocalSandbox();
    LocalSandbox(const LocalSandbox&) = delete;
    LocalSandbox& operator=(const LocalSandbox&) = delete;

    // Scheme, host and port, no trailing "/".
    [[nodiscard]] const std::string& url() const { return m_url; }
    [[nodiscard]] bool inProcess() const { return m_server != nullptr; }
    // What the sandbox was asked since the shop started, in order: "POST /graphql APPROVE_PAYMENT -> 200".
    // An external sandbox is asked for its request log (what it had answered before the shop started is
    // left out); the error says why that log could not be read.
    [[nodiscard]] std::expected<std::vector<std::string>, std::string> requestSummary() const;
    // The checkouts the in-process sandbox serves ("plain-card", ...); empty for an external sandbox.
    [[nodiscard]] std::vector<std::string> fixtureNames() const;

private:
    LocalSandbox() = default;

    std::unique_ptr<molvan::sandbox::SandboxServer> m_server;
    std::string m_url;
    // An external sandbox's log entries that predate the shop.
    std::size_t m_externalLogStart = 0;
};

} // namespace shop
