#pragma once

#include "network/NetworkQuery.h"
#include "models/payload/StartupResponses.h"

namespace molvan {

// UPGRADE_LOW_SCOPED_ACCESS_TOKEN: upgrades the merchant's low-scope access token with the buyer's
// access token, which goes both in the "x-molvan-internal-euat" header and as "buyerAccessToken".
// Answered by an LSATResult.
class LsatUpgradeQuery final : public NetworkQuery {
public:
    using Success = LSATResult;

    LsatUpgradeQuery(std::string clientID, std::string authToken, std::string payToken, std::string merchantLsat);

    [[nodiscard]] static const std::string& document();
};

} // namespace molvan
