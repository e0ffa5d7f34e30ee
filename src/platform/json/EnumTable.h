#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace molvan::json {

// One case of an enumeration and its raw text.
template<typename E>
struct EnumEntry {
    E value;
    std::string_view raw;
};

// The one table of raw texts of an enumeration with text raw values. Matching is exact, letter case
// included.
//
//   enum class CheckoutState { payable, approved };
//   inline constexpr json::EnumTable<CheckoutState, 2> checkoutStateRaw{{{
//       {CheckoutState::payable, "PAYABLE"},
//       {CheckoutState::approved, "APPROVED"},
//   }}};
//   // Found by argument-dependent lookup; this makes the enumeration decodable and encodable as text.
//   constexpr const auto& rawValues(CheckoutState) { return checkoutStateRaw; }
//
//   checkoutStateRaw.fromRaw("APPROVED");            // CheckoutState::approved
//   checkoutStateRaw.rawValue(CheckoutState::payable); // "PAYABLE"
template<typename E, std::size_t N>
struct EnumTable {
    std::array<EnumEntry<E>, N> entries;

    [[nodiscard]] constexpr std::optional<E> fromRaw(std::string_view raw) const
    {
        for (const auto& entry : entries) {
            if (entry.raw == raw)
                return entry.value;
        }
        return std::nullopt;
    }

    // The raw text of a case; empty for a value outside the table.
    [[nodiscard]] constexpr std::string_view rawValue(E value) const
    {
        for (const auto& entry : entries) {
            if (entry.value == value)
                return entry.raw;
        }
        return {};
    }

    // Every case, in table order.
    [[nodiscard]] constexpr std::array<E, N> allCases() const
    {
        std::array<E, N> cases{};
        for (std::size_t i = 0; i < N; ++i)
            cases[i] = entries[i].value;
        return cases;
    }

    [[nodiscard]] static constexpr std::size_t size() { return N; }
};

// An enumeration whose raw-text table is reachable as `rawValues(E{})`.
template<typename E>
concept TextEnum = std::is_enum_v<E> && requires(E e) {
    { rawValues(e).fromRaw(std::string_view{}) } -> std::same_as<std::optional<E>>;
    { rawValues(e).rawValue(e) } -> std::same_as<std::string_view>;
};

} // namespace molvan::json
