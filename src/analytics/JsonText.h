#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace molvan::jsontext {

// The JSON text of records and batches, compact, written the way the JSON library writes it. Texts in
// records come from servers and the host and need not be UTF-8; a bad byte becomes U+FFFD instead of an
// exception that would take the checkout down.
//
// The append functions write straight into a batch's body what `dump` would write for the same value, so
// a body need not be built as a JSON tree first: objects are written with their keys in the library's
// (sorted) order by the caller.
//
//   std::string out = "{";
//   jsontext::appendKey(out, "name", true);  jsontext::appendString(out, entry.name);
//   out += '}';
[[nodiscard]] std::string dump(const nlohmann::json& value);

// A string literal, escaped as the library escapes it.
void appendString(std::string& out, std::string_view text);
void appendInteger(std::string& out, std::int64_t value);
// `"key":`, after a comma unless it is the object's first.
void appendKey(std::string& out, std::string_view key, bool first = false);

} // namespace molvan::jsontext
