#pragma once

#include "config/CheckoutConfig.h"
#include "entry/Experience.h"

#include <memory>

namespace molvan {

// The host's way in: hand over the configuration, then start. A finished checkout drops its
// configuration, so the host calls set() again before every start().
//
//   auto config = Config::make(clientID, payToken, universalLink, "shop", onApprove, onCancel, onError,
//                              Environment::sandbox);
//   Checkout::set(config);
//   Checkout::start(Experience::native);
class Checkout final {
public:
    Checkout() = delete;

    // Configures the engine with `config`, then wires an extended configuration's realtime link.
    static void set(std::shared_ptr<const CheckoutConfig> config);
    // Hands the six callbacks of an ExtendedConfig's realtime link to the engine, when its client ID is
    // a first-party identity and it has a link; otherwise does nothing.
    static void configureWebSocket(const std::shared_ptr<const CheckoutConfig>& config);
    // Records the start, then starts the session. The experience chooses only the analytics page event.
    static void start(Experience experience = Experience::native);
};

} // namespace molvan
