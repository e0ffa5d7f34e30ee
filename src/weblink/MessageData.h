#pragma once

#include <optional>
#include <string>

namespace molvan {

// The props the web payment button sends over the realtime link (subsystem 8 decodes them). These are
// the fields the checkout reads; the realtime link owns the wire format.
struct MessageData {
    std::string orderID;
    std::string facilitatorAccessToken;
    std::string buttonSessionID;
    std::string buttonVersion;
    bool forceEligible = false;
    bool commit = false;
    std::optional<std::string> pageUrl;
};

} // namespace molvan
