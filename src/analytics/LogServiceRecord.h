#pragma once

#include "platform/dispatch/Scheduler.h"

#include <nlohmann/json.hpp>

#include <string>

namespace molvan {

// The log-service record: one per checkout configuration, telling the logger which merchant and order a
// session belongs to and how it was entered. Uploaded on its own, as {"context": {...}, "lgq": {...}}.
//
//   {"lgq": {"merchantId":"AbC...","checkoutToken":"EC-1","universalLink":"https://shop.example/return",
//            "jsSession":false,"timestamp":"2024-05-01T12:00:00.250Z"}, "context": {...}}
struct LogServiceRecord {
    std::string merchantId;
    std::string checkoutToken;
    std::string universalLink; // redacted like any URL in our records
    bool jsSession = false;
    platform::TimePoint timestamp {};

    [[nodiscard]] nlohmann::json toJson() const;

    bool operator==(const LogServiceRecord&) const = default;
};

} // namespace molvan
