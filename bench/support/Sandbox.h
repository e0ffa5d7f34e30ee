// What the benchmarks that run whole checkouts share: the sandbox server in this process with the checkout
// pointed at it, a phone-sized window for the sheet, and a native checkout of one order started on it.
//
//   auto sandbox = bench::Sandbox::start();
//   if (!sandbox)
//       return 1;
//   bench::configureCheckout(sandbox->presenter(), "plain-card:bench");
//   molvan::Checkout::start(molvan::Experience::native);
#pragma once

#include "core/SandboxServer.h"
#include "entry/SDK.h"

#include <molvan/Checkout.h>

#include <QCoreApplication>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace bench {

class Sandbox final {
public:
    // The sandbox started and the checkout's URLs set to it; nothing (and a line on stderr) when it fails.
    static std::unique_ptr<Sandbox> start()
    {
        auto server = molvan::sandbox::SandboxServer::start({});
        if (!server) {
            std::fprintf(stderr, "the sandbox did not start: %s\n", server.error().c_str());
            return nullptr;
        }
        if (!molvan::environment::setCustomURLs((*server)->url(), (*server)->url())) {
            std::fprintf(stderr, "the checkout did not take the sandbox's URL\n");
            return nullptr;
        }
        return std::unique_ptr<Sandbox>(new Sandbox(std::move(*server)));
    }

    // Ends what the checkout still runs before the window and the server go.
    ~Sandbox()
    {
        molvan::SDK::reset();
        QCoreApplication::processEvents();
        delete m_window;
        m_server->stop();
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    [[nodiscard]] molvan::sandbox::SandboxServer& server() const { return *m_server; }
    [[nodiscard]] QWidget* window() const { return m_window; }
    [[nodiscard]] const std::shared_ptr<molvan::ui::ViewController>& presenter() const { return m_presenter; }

private:
    explicit Sandbox(std::unique_ptr<molvan::sandbox::SandboxServer> server)
        : m_server(std::move(server))
        , m_window(new QWidget)
    {
        m_window->resize(390, 844);
        m_window->show();
        m_presenter = molvan::ui::ViewController::adopt(m_window);
    }

    std::unique_ptr<molvan::sandbox::SandboxServer> m_server;
    QWidget* m_window;
    std::shared_ptr<molvan::ui::ViewController> m_presenter;
};

// What the host hears of a checkout; the benchmarks that do not count outcomes leave it empty.
struct Outcomes {
    std::function<void()> approved;
    std::function<void()> other; // cancelled or failed
};

// Configures a checkout of `order` (a sandbox fixture, "fixture:anything"), presented on `presenter`
// with the host's token handed over at once; the caller starts it (Checkout::start).
inline void configureCheckout(const std::shared_ptr<molvan::ui::ViewController>& presenter, const std::string& order,
    Outcomes outcomes = {})
{
    using namespace molvan;
    auto config = Config::make("bench-client", order, "https://shop.example/app", "benchshop",
        [approved = outcomes.approved](const auto&) {
            if (approved)
                approved();
        },
        [other = outcomes.other] {
            if (other)
                other();
        },
        [other = outcomes.other](const auto&) {
            if (other)
                other();
        },
        Environment::custom);
    config->setOnAuthenticate([](Config::AuthenticateAnswer answer) { answer(std::string("bench-token"), nullptr); });
    config->setPresentingViewController(presenter);
    Checkout::set(config);
}

} // namespace bench
