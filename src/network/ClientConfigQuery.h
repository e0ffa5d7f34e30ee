#pragma once

#include "network/NetworkQuery.h"
#include "models/payload/StartupResponses.h"

namespace molvan {

// UpdateClientConfig: tells the server the checkout runs in the native experience. Sent before the buyer
// is known, so its "x-molvan-internal-euat" header goes out empty. Answered by a ClientConfigResponse.
class ClientConfigQuery final : public NetworkQuery {
public:
    using Success = ClientConfigResponse;

    ClientConfigQuery(std::string clientID, std::string payToken);

    [[nodiscard]] static const std::string& document();
};

} // namespace molvan
