#pragma once

#include <array>
#include <string_view>

namespace molvan {

// What `Events::listen` replays to a new listener from the kind's history. A record is "successful"
// when it was fired without an error; what the payload itself says (a failed result) does not count.
//
//   Events::listen(EventType::gqlPayload, "Cart", EventPlayback::lastSuccessful, onPayload);
enum class EventPlayback {
    all,            // every record, oldest first
    last,           // the newest record only, error or not
    successful,     // every record without an error, oldest first
    lastSuccessful, // the newest record without an error; later failures do not hide it
    failures,       // every record with an error, oldest first
    none,           // nothing
};

inline constexpr std::array<EventPlayback, 6> allEventPlaybacks{
    EventPlayback::all,
    EventPlayback::last,
    EventPlayback::successful,
    EventPlayback::lastSuccessful,
    EventPlayback::failures,
    EventPlayback::none,
};

// The case name, for logs and test output.
[[nodiscard]] constexpr std::string_view rawValue(EventPlayback playback)
{
    switch (playback) {
    case EventPlayback::all: return "all";
    case EventPlayback::last: return "last";
    case EventPlayback::successful: return "successful";
    case EventPlayback::lastSuccessful: return "lastSuccessful";
    case EventPlayback::failures: return "failures";
    case EventPlayback::none: return "none";
    }
    return {};
}

} // namespace molvan
