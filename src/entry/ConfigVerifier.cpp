#include "entry/ConfigVerifier.h"

#include "config/CheckoutConfig.h"

#include <array>

namespace molvan {

namespace {

// The one table of first-party client identities.
constexpr std::array<const char*, 5> clientIds = {
    "00000000000000000000000000000a11",                                                   // live
    "molvanstageplaceholders1",                                                           // stage
    "SandboxPlaceholder-ClientId_00000000000000000000000000000000",                       // sandbox
    "TovikPlaceholder-ClientId_000000000000000000000000000000000000000000000000000000",   // peer-to-peer app
    "thornvaleId",                                                                        // gateway product
};

} // namespace

ExtendedConfigVerifier::ExtendedConfigVerifier()
    : IDs(clientIds.begin(), clientIds.end())
{
}

bool ExtendedConfigVerifier::verify(const CheckoutConfig& config) const
{
    return contains(config.clientID());
}

bool ExtendedConfigVerifier::contains(const std::string& clientID) const
{
    for (const auto& id : IDs) {
        if (id == clientID)
            return true;
    }
    return false;
}

} // namespace molvan
