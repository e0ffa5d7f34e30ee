#include "platform/json/Document.h"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace molvan::json {

namespace {
// Deepest nesting of arrays and objects in the text, stopping as soon as it passes `limit`. Brackets
// inside strings do not count. Malformed text is left for the parser to report.
//
// Only text the parser refused comes here: on well-formed text this count and the parser's own
// nesting agree, so the builder below checks the limit in the parsing pass. Refused text keeps the
// precedence it always had: text that nests too deep is too deep, whatever else is wrong with it.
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

// Builds the value from the parser's events as nlohmann's own DOM builder does (a repeated key keeps
// its last value), and stops the parse at the first array or object past the depth limit, before
// making it: so a deep body costs no more than its first `maxDepth` levels, and the parser's state
// never grows past them.
class LimitedBuilder {
public:
    using string_t = Value::string_t;
    using binary_t = Value::binary_t;

    LimitedBuilder(Value& root, std::size_t maxDepth)
        : m_root(root)
        , m_maxDepth(maxDepth)
    {
        m_open.reserve(maxDepth < 32 ? maxDepth : 32);
    }

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(Value::number_integer_t value) { return add(value); }
    bool number_unsigned(Value::number_unsigned_t value) { return add(value); }
    bool number_float(Value::number_float_t value, const string_t&) { return add(value); }
    bool string(string_t& value) { return add(value); }
    bool binary(binary_t& value) { return add(std::move(value)); }

    bool start_object(std::size_t) { return open(Value::value_t::object); }
    bool start_array(std::size_t) { return open(Value::value_t::array); }
    bool key(string_t& name)
    {
        m_member = &(*m_open.back()->get_ptr<Value::object_t*>())[name];
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    template<class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error)
    {
        if constexpr (std::is_base_of_v<nlohmann::json::parse_error, Exception>)
            m_errorByte = error.byte;
        return false;
    }

    [[nodiscard]] bool tooDeep() const { return m_tooDeep; }
    // Where a syntax error was found; none for other refusals (a number too large for a double).
    [[nodiscard]] std::optional<std::size_t> errorByte() const { return m_errorByte; }

private:
    template<typename V>
    Value* place(V&& value)
    {
        if (m_open.empty()) {
            m_root = Value(std::forward<V>(value));
            return &m_root;
        }
        if (auto* array = m_open.back()->get_ptr<Value::array_t*>()) {
            array->emplace_back(std::forward<V>(value));
            return &array->back();
        }
        *m_member = Value(std::forward<V>(value));
        return m_member;
    }
    template<typename V>
    bool add(V&& value)
    {
        place(std::forward<V>(value));
        return true;
    }
    bool open(Value::value_t kind)
    {
        if (m_open.size() >= m_maxDepth) {
            m_tooDeep = true;
            return false;
        }
        m_open.push_back(place(kind));
        return true;
    }
    bool close()
    {
        m_open.pop_back();
        return true;
    }

    Value& m_root;
    const std::size_t m_maxDepth;
    std::vector<Value*> m_open;
    Value* m_member = nullptr;
    bool m_tooDeep = false;
    std::optional<std::size_t> m_errorByte;
};

// Empties the arrays and objects inside `value`, deepest first, then `value` itself.
void emptyBottomUp(Value& value, std::size_t levelsLeft)
{
    if (auto* array = value.get_ptr<Value::array_t*>()) {
        if (levelsLeft > 0) {
            for (auto& element : *array) {
                if (element.is_structured())
                    emptyBottomUp(element, levelsLeft - 1);
            }
        }
        array->clear();
    } else if (auto* object = value.get_ptr<Value::object_t*>()) {
        if (levelsLeft > 0) {
            for (auto& member : *object) {
                if (member.second.is_structured())
                    emptyBottomUp(member.second, levelsLeft - 1);
            }
        }
        object->clear();
    }
}

DecodeError tooDeepError(std::size_t limit)
{
    return DecodeError(DecodeError::Kind::tooDeep, Path::root(),
        "arrays and objects nest deeper than " + std::to_string(limit) + " levels");
}
} // namespace

Decoded<Value> Document::parse(std::string_view bytes, ParseLimits limits)
{
    if (bytes.size() > limits.maxBytes) {
        return std::unexpected(DecodeError(DecodeError::Kind::tooLarge, Path::root(),
            "the document has " + std::to_string(bytes.size()) + " bytes, at most " + std::to_string(limits.maxBytes)
                + " are read"));
    }
    // One pass: the parser's events build the value and check the depth as they go. Only a refused
    // text is scanned again, to report it as it would be with the depth checked first.
    Value root;
    std::optional<std::size_t> errorByte;
    try {
        LimitedBuilder builder(root, limits.maxDepth);
        if (Value::sax_parse(bytes.data(), bytes.data() + bytes.size(), &builder))
            return root;
        if (builder.tooDeep())
            return std::unexpected(tooDeepError(limits.maxDepth));
        errorByte = builder.errorByte();
    } catch (const std::exception&) {
        errorByte.reset();
    }
    if (nestsDeeperThan(bytes, limits.maxDepth))
        return std::unexpected(tooDeepError(limits.maxDepth));
    // The parser's own message quotes the offending text; only the position goes out.
    if (errorByte) {
        return std::unexpected(DecodeError(DecodeError::Kind::dataCorrupted, Path::root(),
            "malformed JSON near byte " + std::to_string(*errorByte)));
    }
    return std::unexpected(DecodeError(DecodeError::Kind::dataCorrupted, Path::root(), "malformed JSON"));
}

void Document::release(Value&& value)
{
    // As deep as the default parse limit; deeper levels are left to the value's destructor.
    constexpr std::size_t kRecursed = ParseLimits{}.maxDepth;
    Value owned(std::move(value));
    emptyBottomUp(owned, kRecursed);
}

} // namespace molvan::json
