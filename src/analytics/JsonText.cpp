#include "analytics/JsonText.h"

#include <charconv>

namespace molvan::jsontext {

std::string dump(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void appendString(std::string& out, std::string_view text)
{
    // Printable ASCII other than the quote and the backslash is written as it is; anything else (escapes,
    // control bytes, UTF-8, bad bytes) goes through the library, so the text is the same either way.
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            out += dump(nlohmann::json(std::string(text)));
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

void appendInteger(std::string& out, std::int64_t value)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void appendKey(std::string& out, std::string_view key, bool first)
{
    if (!first)
        out += ',';
    out += '"';
    out += key; // our own keys: plain ASCII
    out += "\":";
}

} // namespace molvan::jsontext
