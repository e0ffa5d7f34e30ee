#pragma once

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace molvan {

// The kinds of tracking entries and their wire texts.
enum class TrackingEntryType {
    generic,    // "de"
    click,      // "cl"
    impression, // "im"
    transition, // "tr"
    error,      // "err"
};

[[nodiscard]] std::string_view toString(TrackingEntryType type);

// One tracking entry as it is queued and uploaded. Texts are the wire codes; absent fields are left out of
// the JSON. Free texts (info, reasons, extras) are redacted when the entry is made.
//
//   {"type":"cl","name":"process_review","outcome":"clicked","state":"review","info":"LSAT_UPGRADED: TRUE",
//    "screen":"review_your_information_screen","element":"call_to_action_button_view",
//    "t":1234,"file":"HomePage.cpp","function":"continueTapped()","line":42}
struct TrackingEntry {
    TrackingEntryType type = TrackingEntryType::generic;
    std::string name; // event name; empty for error entries
    std::optional<std::string> outcome;
    std::optional<std::string> state;
    std::optional<std::string> info;
    std::optional<std::string> screen;  // the first (parent) view
    std::optional<std::string> element; // the second (child) view
    std::optional<std::string> debugId;
    // Transition entries
    std::optional<std::string> fallbackReason;
    std::optional<std::string> fallbackCategory;
    std::optional<std::string> fromScreen;
    std::optional<std::string> toScreen;
    std::vector<std::string> extras;
    // Error entries
    std::optional<std::string> errorType;
    std::optional<std::string> requestMethod;
    std::optional<std::string> requestUrl; // scheme, host, port and path only
    std::optional<int> statusCode;

    std::int64_t t = 0; // milliseconds since the analytics start
    CodeLocation location { "", "", 0 };

    // Appends the entry's compact JSON text, as the JSON library writes it (jsontext::dump), without
    // building the JSON first. The "function" field is always in the labelled form (see functionText).
    void appendJson(std::string& out) const;
    // The same, as a JSON value (read back from that text).
    [[nodiscard]] nlohmann::json toJson() const;

    bool operator==(const TrackingEntry&) const = default;
};

// A function text in the one form records carry: the unqualified name, then one label per parameter, as
// call sites write them ("trackPageIfNeeded(_:)", "makeNext(context:)"). A text already in that form stays
// as it is; a compiler's function signature becomes its name with "_:" for each parameter (constructors
// "init", destructors "deinit"; a lambda counts as the function it is written in).
//
//   functionText("static void molvan::SDK::set(std::shared_ptr<const molvan::CheckoutConfig>)"); // "set(_:)"
[[nodiscard]] std::string functionText(std::string_view function);

} // namespace molvan
