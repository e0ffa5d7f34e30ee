#pragma once

#include <cstdint>
#include <string>

namespace molvan::text {

enum class HexCase { upper, lower };

// Hexadecimal digits, as the URL, UUID and diagnostic texts read and write them.
//
//   text::hexDigitValue('b');               // 11
//   text::hexDigitValue('g');               // -1
//   std::string out;
//   text::appendHexByte(out, 0x2f);        // out == "2F"

// The value of one hexadecimal digit of either case, or -1 for any other character.
[[nodiscard]] constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends the byte as two hexadecimal digits, high nibble first.
inline void appendHexByte(std::string& out, std::uint8_t byte, HexCase letters = HexCase::upper)
{
    const char* digits = letters == HexCase::upper ? "0123456789ABCDEF" : "0123456789abcdef";
    out += digits[byte >> 4];
    out += digits[byte & 0xf];
}

} // namespace molvan::text
