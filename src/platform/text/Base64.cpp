#include "platform/text/Base64.h"

#include <array>
#include <cstdint>

namespace molvan::text {

namespace {
constexpr std::string_view kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::array<std::int8_t, 256> reverse(std::string_view alphabet)
{
    std::array<std::int8_t, 256> table{};
    for (auto& v : table)
        v = -1;
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto kStandardReverse = reverse(kStandard);
constexpr auto kUrlSafeReverse = reverse(kUrlSafe);
} // namespace

std::string Base64::encode(std::string_view bytes, Alphabet alphabet, Padding padding)
{
    const std::string_view digits = alphabet == Alphabet::standard ? kStandard : kUrlSafe;
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8)
            | static_cast<unsigned char>(bytes[i + 2]);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += digits[(n >> 6) & 63];
        out += digits[n & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (left == 2)
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        if (left == 2)
            out += digits[(n >> 6) & 63];
        if (padding == Padding::include)
            out.append(left == 1 ? 2 : 1, '=');
    }
    return out;
}

std::optional<std::string> Base64::decode(std::string_view text, Alphabet alphabet)
{
    const auto& table = alphabet == Alphabet::standard ? kStandardReverse : kUrlSafeReverse;
    std::size_t length = text.size();
    std::size_t pad = 0;
    while (pad < 2 && length > 0 && text[length - 1] == '=') {
        --length;
        ++pad;
    }
    if (pad > 0 && text.size() % 4 != 0)
        return std::nullopt;
    if (pad == 0 && alphabet == Alphabet::standard && text.size() % 4 != 0)
        return std::nullopt;
    if (length % 4 == 1)
        return std::nullopt;

    std::string out;
    out.reserve(length / 4 * 3 + 2);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const std::int8_t v = table[static_cast<unsigned char>(text[i])];
        if (v < 0)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xff);
        }
    }
    return out;
}

} // namespace molvan::text
