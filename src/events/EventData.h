#pragma once

#include "events/EventType.h"
#include "molvan/Error.h"

#include <concepts>
#include <optional>
#include <utility>

namespace molvan {

// The view every event record offers: its kind, its payload (may be absent) and its error (may be
// absent). `EventData` is the one record type; the bus works on it directly.
template<typename R>
concept EventPayload = requires(R record) {
    typename R::Data;
    { record.type } -> std::convertible_to<EventType>;
    { record.data } -> std::convertible_to<std::optional<typename R::Data>>;
    { record.error } -> std::convertible_to<ErrorPtr>;
};

// The record of one fired event. The bus stores `EventData<EventTypeData>` records in its history; a
// listener sees the payload and the error, never the record.
//
//   EventData<EventTypeData> record(payload.type(), payload, nullptr);
template<typename T>
struct EventData {
    using Data = T;

    EventType type;
    std::optional<T> data;
    ErrorPtr error;

    EventData(EventType kind, std::optional<T> payload, ErrorPtr err)
        : type(kind)
        , data(std::move(payload))
        , error(std::move(err))
    {
    }

    // The same, building the payload in place from `args` (the bus stores every event it fires this way:
    // from the payload it was handed, or straight from the payload's case).
    template<typename... Args>
    EventData(std::in_place_t, EventType kind, ErrorPtr err, Args&&... args)
        : type(kind)
        , data(std::in_place, std::forward<Args>(args)...)
        , error(std::move(err))
    {
    }

    // A record without a payload. Such a record is stored like any other but never handed to a listener.
    EventData(EventType kind, ErrorPtr err)
        : type(kind)
        , error(std::move(err))
    {
    }

    // Fired without an error: what the replay modes call successful.
    [[nodiscard]] bool isSuccessful() const { return error == nullptr; }
};

} // namespace molvan
