#pragma once

#include "platform/json/Json.h"

#include <string>

namespace molvan {

// The data of the onError message sent to the web page over the realtime link.
//
//   OnError{.message = "Firebase took too long to send a message"}.toJson();
struct OnError {
    std::string message;

    bool operator==(const OnError&) const = default;

    [[nodiscard]] json::Value toJson() const;
    [[nodiscard]] static json::Decoded<OnError> decode(const json::Value& value, const json::Path& path);
};

} // namespace molvan
