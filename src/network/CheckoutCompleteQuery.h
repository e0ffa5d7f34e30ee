#pragma once

#include "network/NetworkQuery.h"

namespace molvan {

// The state-only poll: the same operation name, selecting only the session's state. Answered by a
// CheckoutCompleteResult read from "data"/"checkoutSession".
class CheckoutCompleteQuery final : public NetworkQuery {
public:
    CheckoutCompleteQuery(std::string clientID, std::string authToken, std::string payToken);

    [[nodiscard]] static const std::string& document();
};

} // namespace molvan
