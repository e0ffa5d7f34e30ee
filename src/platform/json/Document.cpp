#include "platform/json/Document.h"

#include <string>

namespace molvan::json {

namespace {
// Deepest nesting of arrays and objects in the text, stopping as soon as it passes `limit`. Brackets
// inside strings do not count. Malformed text is left for the parser to report.
bool nestsDeeperThan(std::string_view bytes, std::size_t limit)
{
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limit)
                return true;
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return false;
}
} // namespace

Decoded<Value> Document::parse(std::string_view bytes, ParseLimits limits)
{
    if (bytes.size() > limits.maxBytes) {
        return std::unexpected(DecodeError(DecodeError::Kind::tooLarge, Path::root(),
            "the document has " + std::to_string(bytes.size()) + " bytes, at most " + std::to_string(limits.maxBytes)
                + " are read"));
    }
    if (nestsDeeperThan(bytes, limits.maxDepth)) {
        return std::unexpected(DecodeError(DecodeError::Kind::tooDeep, Path::root(),
            "arrays and objects nest deeper than " + std::to_string(limits.maxDepth) + " levels"));
    }
    try {
        return Value::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the offending text; only the position goes out.
        return std::unexpected(DecodeError(DecodeError::Kind::dataCorrupted, Path::root(),
            "malformed JSON near byte " + std::to_string(e.byte)));
    } catch (const std::exception&) {
        return std::unexpected(DecodeError(DecodeError::Kind::dataCorrupted, Path::root(), "malformed JSON"));
    }
}

} // namespace molvan::json
