#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace molvan::text {

// Base64 of bytes, and strict decoding back: Qt's coding (QByteArray::toBase64, fromBase64Encoding),
// held to the shapes the wire uses.
//
//   text::Base64::encode("user:pass");            // "dXNlcjpwYXNz"
//   text::Base64::decode("dXNlcjpwYXNz");          // "user:pass"
//   text::Base64::decode("dXNlcjpwYXNz!");         // nullopt: not Base64
//   text::Base64::encode(bytes, text::Base64::Alphabet::urlSafe, text::Base64::Padding::omit);
class Base64 {
public:
    enum class Alphabet { standard, urlSafe }; // "+/" or "-_"
    enum class Padding { include, omit };

    [[nodiscard]] static std::string encode(std::string_view bytes, Alphabet alphabet = Alphabet::standard,
        Padding padding = Padding::include);

    // None for anything that is not Base64 of the alphabet: a character outside it (blanks and line
    // breaks included), padding anywhere but at the end, or a length that no encoding has. The standard
    // alphabet needs its padding; the URL-safe one takes it or leaves it.
    [[nodiscard]] static std::optional<std::string> decode(std::string_view text, Alphabet alphabet = Alphabet::standard);
};

} // namespace molvan::text
