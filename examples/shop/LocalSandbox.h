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
    // What the in-process sandbox was asked, in order: "POST /graphql APPROVE_PAYMENT -> 200". Empty for
    // an external sandbox (ask it at /__sandbox/requests).
    [[nodiscard]] std::vector<std::string> requestSummary() const;
    // The checkouts the in-process sandbox serves ("plain-card", ...); empty for an external sandbox.
    [[nodiscard]] std::vector<std::string> fixtureNames() const;

private:
    LocalSandbox() = default;

    std::unique_ptr<molvan::sandbox::SandboxServer> m_server;
    std::string m_url;
};

} // namespace shop
