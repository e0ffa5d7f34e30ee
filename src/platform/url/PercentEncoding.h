#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace molvan::url {

// Strict percent-decoding and the encoding used for query items.
//
// Decoding refuses what a lenient decoder would quietly pass through: a "%" not followed by two hex
// digits, and bytes that do not form UTF-8 once decoded. "+" is an ordinary character and stays "+".
//
//   url::percentDecode("a%20b+c");  // "a b+c"
//   url::percentDecode("100%");     // nullopt
//   url::percentDecode("%C3%28");   // nullopt (not UTF-8)
//   url::encodeQueryValue("a&b=c d"); // "a%26b=c%20d"
[[nodiscard]] std::optional<std::string> percentDecode(std::string_view text);

// A query item's name: everything but unreserved characters and "!$'()*+,;:@/?" is escaped, "=" and
// "&" included, so the item reads back as written.
[[nodiscard]] std::string encodeQueryName(std::string_view text);
// A query item's value: as a name, except that "=" stays (only the first "=" of an item separates).
[[nodiscard]] std::string encodeQueryValue(std::string_view text);

} // namespace molvan::url
