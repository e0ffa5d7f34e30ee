#pragma once

#include <string>
#include <vector>

namespace molvan {

class CheckoutConfig;
class ExtendedCheckoutConfig;

// Accepts every plain configuration.
struct ConfigVerifier {
    [[nodiscard]] bool verify(const CheckoutConfig&) const { return true; }
};

// Whether an extended configuration's client ID is one of our first-party client identities. This is a
// feature gate (it turns on the realtime link and the checkout-state poll), not authentication: the IDs
// are public client identifiers, and the values here are placeholders of the identities' forms.
//
//   if (ExtendedConfigVerifier().verify(*extended)) wireRealtimeLink();
struct ExtendedConfigVerifier {
    ExtendedConfigVerifier();

    // The allow-list, in its fixed order: live, stage, sandbox, the peer-to-peer app, the gateway product.
    std::vector<std::string> IDs;

    // Exact comparison: letter case counts and nothing is trimmed.
    [[nodiscard]] bool verify(const CheckoutConfig& config) const;
    [[nodiscard]] bool contains(const std::string& clientID) const;
};

} // namespace molvan
