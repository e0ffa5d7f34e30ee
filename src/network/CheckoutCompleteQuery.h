#pragma once

#include "network/NetworkQuery.h"
#include "models/payload/CheckoutCompleteResult.h"

namespace molvan {

// The state-only poll: the same operation name, selecting only the session's state. Answered by a
// CheckoutStateResult, which reads what the document selects: "data"/"checkoutSession"/"state".
class CheckoutCompleteQuery final : public NetworkQuery {
public:
    using Success = CheckoutStateResult;

    CheckoutCompleteQuery(std::string clientID, std::string authToken, std::string payToken);

    [[nodiscard]] static const std::string& document();
};

} // namespace molvan
