#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace molvan::text {

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
//
//   text::isUtf8("caf\xc3\xa9");   // true
//   text::fromUtf8("\xff");        // nullopt
[[nodiscard]] bool isUtf8(std::string_view bytes);

// The bytes as text when they are UTF-8.
[[nodiscard]] std::optional<std::string> fromUtf8(std::string_view bytes);

} // namespace molvan::text
