#pragma once

#include "platform/json/Json.h"

#include <optional>
#include <string>

namespace molvan {

// The props the web payment button sends over the realtime link, read from a props envelope's
// "message_data". Keys are the field names. "orderID" and "facilitatorAccessToken" are required texts;
// "buttonSessionID" and "buttonVersion" may be absent (read as ""), "pageUrl" may be absent, and
// "forceEligible" and "commit" default to false. A present value of the wrong JSON type fails the
// record; unknown keys are ignored.
//
//   auto props = json::decode<MessageData>(envelope["message_data"]);
struct MessageData {
    std::string orderID;
    std::string facilitatorAccessToken;
    std::string buttonSessionID;
    std::string buttonVersion;
    bool forceEligible = false;
    bool commit = false;
    std::optional<std::string> pageUrl;

    friend bool operator==(const MessageData&, const MessageData&) = default;

    [[nodiscard]] static json::Decoded<MessageData> decode(const json::Value& value, const json::Path& path);
};

} // namespace molvan
