#pragma once

#include "network/ModelReadings.h"

#include <optional>
#include <string>
#include <vector>

namespace molvan {

// Whether the in-app checkout can serve a checkout session, and what the web-fallback record says when
// it cannot.
//
//   if (auto fallback = PayloadDecision::unsupported(readings))
//       tracking->willFallBackToWeb("Fetch Payload", fallback->reason, "unsupported flow", fallback->message, ...);
struct PayloadDecision {
    // One entry per reason, in test order: "Billing agreement", "Financial Instruments",
    // "Shipping Addresses", "Contingencies: " + the labels joined with ", ".
    std::vector<std::string> issues;
    // "native does not handle " + the first issue.
    std::string reason;
    // "Issues: " + every issue joined with "; ".
    std::string message;

    [[nodiscard]] static std::vector<std::string> issueList(const PayloadReadings& readings);
    // Absent when the session can be served in the app.
    [[nodiscard]] static std::optional<PayloadDecision> unsupported(const PayloadReadings& readings);
};

} // namespace molvan
