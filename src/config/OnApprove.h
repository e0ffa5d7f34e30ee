#pragma once

#include "platform/json/Json.h"

#include <optional>
#include <string>

namespace molvan {

// The data of the onApprove message sent to the web page over the realtime link. Absent fields are left
// out of the JSON object, never written as null.
//
//   OnApprove{.orderID = payToken, .payerID = userId}.toJson();   // {"orderID": ..., "payerID": ...}
struct OnApprove {
    std::string orderID;
    std::optional<std::string> payerID;
    std::optional<std::string> paymentID;
    std::optional<std::string> billingToken;

    bool operator==(const OnApprove&) const = default;

    [[nodiscard]] json::Value toJson() const;
    [[nodiscard]] static json::Decoded<OnApprove> decode(const json::Value& value, const json::Path& path);
};

} // namespace molvan
