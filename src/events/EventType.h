#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace molvan {

// The closed set of event kinds the bus carries. The order is fixed: it is the order of
// `allEventTypes`, the order in which the bus builds its tables, and the order of the alternatives of
// `EventTypeData` (so a payload's kind is simply its alternative index).
//
// Each kind is known outside the code by its raw value, which is exactly the case name below
// (case-sensitive), and has a fixed human-readable description.
//
//   std::optional<EventType> kind = eventTypeFromRawValue("gqlPayload");   // EventType::gqlPayload
//   rawValue(EventType::FISelected);                                       // "FISelected"
//   for (EventType kind : allEventTypes) { ... }
enum class EventType : std::uint8_t {
    gqlPayload,
    uiPageWillChange,
    uiPageIsChanging,
    uiPageDidChange,
    uiClearPreferredCards,
    uiSetCardAsPreferred,
    uiProfilePicAvailable,
    uiCurrencyConversionChanged,
    uiBalanceUsageChanged,
    openWeb,
    logout,
    login,
    paysheetClose,
    shippingAddressChanged,
    localeChanged,
    setNewProfileImage,
    setNewButtonText,
    payBalanceTapped,
    payBalanceViewLoaded,
    setCTAState,
    FICentered,
    FISelected,
    preferredTapped,
    sdkApprovePayment,
    onApproveRTDBMessage,
    onCancel,
    sdkShutdown,
    errorApprovingPayment,
    onError,
    splitBalanceRowToggled,
    selectedPlanChanged,
    toggleCartDetailsView,
    firebaseSetProps,
    openProfileLink,
    webviewBackButtonTapped,
};

inline constexpr std::size_t eventTypeCount = 35;

// Every kind, in declaration order: first gqlPayload, last webviewBackButtonTapped.
inline constexpr std::array<EventType, eventTypeCount> allEventTypes = [] {
    std::array<EventType, eventTypeCount> kinds{};
    for (std::size_t i = 0; i < eventTypeCount; ++i)
        kinds[i] = static_cast<EventType>(i);
    return kinds;
}();

// The position of a kind in declaration order (0 for gqlPayload).
[[nodiscard]] constexpr std::size_t ordinal(EventType kind)
{
    return static_cast<std::size_t>(kind);
}

// The raw value: the case name, e.g. "gqlPayload", "FICentered".
[[nodiscard]] std::string_view rawValue(EventType kind);

// The fixed text form of a kind, e.g. "GraphQL Query Payload".
[[nodiscard]] std::string_view description(EventType kind);

// The kind whose raw value equals `raw` exactly; nothing for any other text (another letter case,
// surrounding blanks, the empty text).
[[nodiscard]] std::optional<EventType> eventTypeFromRawValue(std::string_view raw);

} // namespace molvan
