#pragma once

// The model enumerations several subsystems share. Text-valued ones have one raw-text table, reached
// as rawValues(E{}); `PayMode` has integer raw values.
//
//   rawValues(CheckoutState{}).fromRaw("APPROVED");  // CheckoutState::approved
//   payModeFromRaw(1);                               // PayMode::payNow
//   rawValue(CurrencyConversionType::provider);      // "MOLVAN"

#include "platform/json/EnumTable.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace molvan {

// The state in which the call-to-action starts. (`continue_`: the plain name is a C++ keyword.)
enum class PayMode : std::int64_t { continue_ = 0, payNow = 1 };

[[nodiscard]] constexpr std::optional<PayMode> payModeFromRaw(std::int64_t raw)
{
    if (raw == 0)
        return PayMode::continue_;
    if (raw == 1)
        return PayMode::payNow;
    return std::nullopt;
}
[[nodiscard]] constexpr std::int64_t rawValue(PayMode mode) { return static_cast<std::int64_t>(mode); }

// (`delete_`: the plain name is a C++ keyword.)
enum class HTTPMethod { get, head, post, put, delete_, connect, options, patch, redirect };

inline constexpr json::EnumTable<HTTPMethod, 9> kHTTPMethodRaw{{{
    {HTTPMethod::get, "GET"},
    {HTTPMethod::head, "HEAD"},
    {HTTPMethod::post, "POST"},
    {HTTPMethod::put, "PUT"},
    {HTTPMethod::delete_, "DELETE"},
    {HTTPMethod::connect, "CONNECT"},
    {HTTPMethod::options, "OPTIONS"},
    {HTTPMethod::patch, "PATCH"},
    {HTTPMethod::redirect, "REDIRECT"},
}}};
constexpr const auto& rawValues(HTTPMethod) { return kHTTPMethodRaw; }

enum class CurrencyConversionType { provider, vendor };

inline constexpr json::EnumTable<CurrencyConversionType, 2> kCurrencyConversionTypeRaw{{{
    {CurrencyConversionType::provider, "MOLVAN"},
    {CurrencyConversionType::vendor, "VENDOR"},
}}};
constexpr const auto& rawValues(CurrencyConversionType) { return kCurrencyConversionTypeRaw; }

enum class CheckoutState { payable, approved };

inline constexpr json::EnumTable<CheckoutState, 2> kCheckoutStateRaw{{{
    {CheckoutState::payable, "PAYABLE"},
    {CheckoutState::approved, "APPROVED"},
}}};
constexpr const auto& rawValues(CheckoutState) { return kCheckoutStateRaw; }

enum class APICallStatus { success, failure };

inline constexpr json::EnumTable<APICallStatus, 2> kAPICallStatusRaw{{{
    {APICallStatus::success, "SUCCESS"},
    {APICallStatus::failure, "FAILURE"},
}}};
constexpr const auto& rawValues(APICallStatus) { return kAPICallStatusRaw; }

enum class CartIntent { sale, order, capture, authorize, none };

inline constexpr json::EnumTable<CartIntent, 5> kCartIntentRaw{{{
    {CartIntent::sale, "SALE"},
    {CartIntent::order, "ORDER"},
    {CartIntent::capture, "CAPTURE"},
    {CartIntent::authorize, "AUTHORIZE"},
    {CartIntent::none, "NONE"},
}}};
constexpr const auto& rawValues(CartIntent) { return kCartIntentRaw; }

// Who converts, as the API spells it; `molvan` maps to CurrencyConversionType::provider.
enum class GQLCurrencyConversionType { molvan, vendor };

inline constexpr json::EnumTable<GQLCurrencyConversionType, 2> kGQLCurrencyConversionTypeRaw{{{
    {GQLCurrencyConversionType::molvan, "MOLVAN"},
    {GQLCurrencyConversionType::vendor, "VENDOR"},
}}};
constexpr const auto& rawValues(GQLCurrencyConversionType) { return kGQLCurrencyConversionTypeRaw; }

[[nodiscard]] constexpr CurrencyConversionType toPublic(GQLCurrencyConversionType wire)
{
    return wire == GQLCurrencyConversionType::molvan ? CurrencyConversionType::provider : CurrencyConversionType::vendor;
}

// The raw text of any text-valued enumeration of the models.
template<json::TextEnum E>
[[nodiscard]] constexpr std::string_view rawValue(E value)
{
    return rawValues(value).rawValue(value);
}

} // namespace molvan
