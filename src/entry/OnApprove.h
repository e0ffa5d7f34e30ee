#pragma once

#include <optional>
#include <string>

namespace molvan {

// The data of the onApprove message sent to the web page over the realtime link.
struct OnApprove {
    std::string orderID;
    std::optional<std::string> payerID;
    std::optional<std::string> paymentID;
    std::optional<std::string> billingToken;

    bool operator==(const OnApprove&) const = default;
};

} // namespace molvan
