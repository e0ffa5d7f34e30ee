#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace molvan::text {

// A 128-bit universally unique identifier, made, read and written by QUuid; the wire's form is the bare
// hyphenated 36 characters (the realtime link's prop ids: lowerText()).
//
//   auto id = text::Uuid::create();      // random (version 4)
//   id.text();                           // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"
//   text::Uuid::parse(id.lowerText());   // the same id
class Uuid {
public:
    // The nil identifier (all zero).
    Uuid() = default;
    [[nodiscard]] static Uuid create();
    // Accepts the hyphenated 36-character form, in either letter case, and nothing else.
    [[nodiscard]] static std::optional<Uuid> parse(std::string_view text);

    // Upper-case hyphenated form.
    [[nodiscard]] std::string text() const;
    // Lower-case hyphenated form.
    [[nodiscard]] std::string lowerText() const;
    [[nodiscard]] bool isNil() const;
    [[nodiscard]] const std::array<std::uint8_t, 16>& bytes() const { return m_bytes; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

} // namespace molvan::text

template<>
struct std::hash<molvan::text::Uuid> {
    std::size_t operator()(const molvan::text::Uuid& id) const noexcept
    {
        std::size_t h = 1469598103934665603ull;
        for (const auto b : id.bytes())
            h = (h ^ b) * 1099511628211ull;
        return h;
    }
};
