#pragma once

#include "network/NetworkQuery.h"
#include "models/payload/UserCheckoutResult.h"

namespace molvan {

// GET_USER_AND_CHECKOUT_SESSION: the buyer's profile and the whole checkout session, from which the
// paysheet is built. Its only variable is the pay token ("token"); the buyer travels in the
// "x-molvan-internal-euat" header. Answered by a UserCheckoutResult.
//
//   auto query = std::make_shared<UserCheckoutQuery>(config.clientID(), accessToken, payToken);
class UserCheckoutQuery final : public NetworkQuery {
public:
    using Success = UserCheckoutResult;

    UserCheckoutQuery(std::string clientID, std::string authToken, std::string payToken);

    // The full document (277 lines).
    [[nodiscard]] static const std::string& document();
};

} // namespace molvan
