#pragma once

#include "platform/json/Json.h"

#include <string>

namespace molvan {

// The data of the cancel message sent to the web page over the realtime link.
//
//   OnCancel message{.expressCheckoutToken = payToken};
//   json::Value data = message.toJson();   // {"expressCheckoutToken": "EC-1"}
struct OnCancel {
    std::string expressCheckoutToken;

    [[nodiscard]] json::Value toJson() const;
    [[nodiscard]] static json::Decoded<OnCancel> decode(const json::Value& value, const json::Path& path);
};

} // namespace molvan
