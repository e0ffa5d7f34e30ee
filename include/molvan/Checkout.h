#pragma once

// The checkout's C++ entry for a host app: the configuration and its callbacks' payloads, the environment,
// the presenter and the entry itself. It names the standard library and Qt and nothing else: what the
// checkout keeps inside stays in the library. (Host code in C, or in a language with a C foreign-function
// interface, includes molvan/mlc.h instead.) The README's host example is a whole program using it.
//
//   #include <molvan/Checkout.h>
//
//   auto config = molvan::Config::make(clientID, payToken, "https://shop.example/app", "shop",
//       [](const std::shared_ptr<const molvan::Approval>& a) { ship(a->ecToken()); },
//       [] { backToCart(); },
//       [](const std::shared_ptr<const molvan::ErrorInfo>& e) { show(e->reason().value_or("")); },
//       molvan::Environment::sandbox);
//   config->setOnAuthenticate([](auto answer) { answer(buyerAccessToken(), nullptr); });
//   config->setPresentingViewController(molvan::ui::ViewController::adopt(mainWindow)); // the sheet's host
//   molvan::Checkout::set(config);
//   molvan::Checkout::start(molvan::Experience::native);

#include "molvan/Approval.h"
#include "molvan/Config.h"
#include "molvan/CorrelationIDs.h"
#include "molvan/Environment.h"
#include "molvan/Error.h"
#include "molvan/ErrorInfo.h"
#include "molvan/Experience.h"
#include "molvan/ViewController.h"

#include <memory>

namespace molvan {

// The host's way in: hand over the configuration, then start. A finished checkout drops its
// configuration, so the host calls set() again before every start(). Main thread only.
class Checkout final {
public:
    Checkout() = delete;

    // Configures the checkout with `config` (this very configuration, for the session).
    static void set(const std::shared_ptr<const Config>& config);
    // Records the start, then starts the session. The experience chooses only the analytics page event.
    static void start(Experience experience = Experience::native);
};

} // namespace molvan
