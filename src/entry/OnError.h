#pragma once

#include <string>

namespace molvan {

// The data of the onError message sent to the web page over the realtime link.
struct OnError {
    std::string message;

    bool operator==(const OnError&) const = default;
};

} // namespace molvan
