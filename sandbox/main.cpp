// molvan-sandbox: serves the Molvan wire formats on loopback from the fixture checkouts.
//
//   molvan-sandbox [--port N] [--fixture NAME] [--fixtures DIR] [--host 127.0.0.1]
#include "core/SandboxServer.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <pthread.h>

using namespace molvan::sandbox;

namespace {

void usage(std::ostream& out)
{
    out << "usage: molvan-sandbox [--port N] [--fixture NAME] [--fixtures DIR] [--host ADDRESS]\n"
           "  --port N        listen on port N (default 8787; 0 picks a free port)\n"
           "  --fixture NAME  the checkout answered for pay tokens that name no fixture (default plain-card)\n"
           "  --fixtures DIR  the fixture folder (default the source tree's sandbox/fixtures)\n"
           "  --host ADDRESS  a loopback address (default 127.0.0.1)\n";
}

} // namespace

int main(int argc, char** argv)
{
    SandboxOptions options;
    options.port = 8787;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port") {
            const std::string value = next();
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) {
                std::cerr << "not a port: " << value << "\n";
                return 2;
            }
            options.port = int(port);
        } else if (arg == "--fixture") {
            options.defaultFixture = next();
        } else if (arg == "--fixtures") {
            options.fixtureDir = next();
        } else if (arg == "--host") {
            options.host = next();
        } else if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        } else {
            usage(std::cerr);
            return 2;
        }
    }

    // Block the stop signals before any thread starts, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto server = SandboxServer::start(options);
    if (!server) {
        std::cerr << "molvan-sandbox: " << server.error() << "\n";
        return 1;
    }
    std::cout << "molvan-sandbox listening on " << (*server)->url() << "\n"
              << "  GraphQL:  " << (*server)->url() << "/graphql\n"
              << "  requests: " << (*server)->url() << "/__sandbox/requests\n"
              << "  default fixture: " << (*server)->state().defaultFixture() << "\n  fixtures:";
    for (const std::string& name : (*server)->state().fixtures().names())
        std::cout << " " << name;
    std::cout << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    (*server)->stop();
    std::cout << "molvan-sandbox stopped" << std::endl;
    return 0;
}
