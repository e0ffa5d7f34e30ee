#pragma once

#include "config/CheckoutConfig.h"

#include <memory>

namespace molvan {

// molvan::Checkout::set on the library's own configuration records: what the public entry does with a
// host's Config once unwrapped, and the way in for a configuration the public API has no type for (an
// ExtendedConfig from the web payment button, the C interface's record). Start with Checkout::start().
//
//   CheckoutEntry::set(ExtendedConfig::makeForWebButton(body, link, Environment::sandbox, clientID, ...));
//   Checkout::start(Experience::webToApp);
class CheckoutEntry final {
public:
    CheckoutEntry() = delete;

    // Configures the engine with `config`, then wires an extended configuration's realtime link.
    static void set(std::shared_ptr<const CheckoutConfig> config);
    // Hands the six callbacks of an ExtendedConfig's realtime link to the engine, when its client ID is
    // a first-party identity and it has a link; otherwise does nothing.
    static void configureWebSocket(const std::shared_ptr<const CheckoutConfig>& config);
};

} // namespace molvan
