#pragma once

#include "platform/dispatch/Scheduler.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace molvan {

// A page-transition event: which view state the checkout left and which it entered. The presets are the
// transitions the checkout reports; Analytics::log records a new event with a preset's from/to and the
// current time.
//
//   Analytics::log(AnalyticsVTRAEvent::ryi());   // "REVIEW" -> "prepare_review", now
struct AnalyticsVTRAEvent {
    static constexpr const char* defaultLevel = "info";
    static constexpr const char* defaultEvent = "page_transition";

    std::string level = defaultLevel;
    std::string event = defaultEvent;
    platform::TimePoint timestamp {};
    std::string from;
    std::string to;

    [[nodiscard]] static AnalyticsVTRAEvent startCheckout();      // "checkoutMerchant" -> "zeverovuSDK"
    [[nodiscard]] static AnalyticsVTRAEvent startTrelisJS();      // "trelisjsMerchant" -> "zeverovuSDK"
    [[nodiscard]] static AnalyticsVTRAEvent startProgress();      // "PROGRESSBAR" -> "prepare_progress_bar"
    [[nodiscard]] static AnalyticsVTRAEvent ryi();                // "REVIEW" -> "prepare_review"
    [[nodiscard]] static AnalyticsVTRAEvent selectAddress();      // "REVIEW" -> "SELECT_SHIPPING_ADDRESS"
    [[nodiscard]] static AnalyticsVTRAEvent currencyConversion(); // "SELECT_CONVERSION_RATE" -> "process_select_conversion_rate"
    [[nodiscard]] static AnalyticsVTRAEvent profile();            // "VIEW_PROFILE" -> "prepare_view_profile"
    [[nodiscard]] static AnalyticsVTRAEvent logout();             // "VIEW_PROFILE" -> "logout_state"

    // {"level":..., "event":..., "timestamp":"2024-01-01T00:00:00.000Z", "payload":{"from":..., "to":...}}
    [[nodiscard]] nlohmann::json toJson() const;
    // The same as compact JSON text, as the JSON library writes it (jsontext::dump). As a batch carries it,
    // with `sinceStart`: also its time since the analytics start as "t" and "type":"vtra".
    void appendJson(std::string& out, std::optional<std::int64_t> sinceStart = std::nullopt) const;

    bool operator==(const AnalyticsVTRAEvent&) const = default;
};

// ISO-8601 UTC with milliseconds, e.g. "2024-05-01T12:00:00.250Z".
[[nodiscard]] std::string isoTimestamp(platform::TimePoint time);

} // namespace molvan
