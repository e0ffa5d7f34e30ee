#pragma once

#include "molvan/Error.h"
#include "platform/json/DecodeError.h"
#include "platform/json/EnumTable.h"
#include "platform/json/Path.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <expected>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace molvan::json {

// A parsed JSON value. Read it through the decoders below and KeyedReader, not through nlohmann's own
// conversions: those truncate fractions to integers, take Booleans as numbers and throw.
using Value = nlohmann::json;

// A decoded value or the first decoding error.
template<typename T>
using Decoded = std::expected<T, DecodeError>;

// How a type decodes from one JSON value that is present and not null. Specialise it for a type you do
// not own; a record you own just declares
//
//   static json::Decoded<Foo> decode(const json::Value& value, const json::Path& path);
//
// (returning `Result<Foo>` works too). Built in: std::string, bool, integers (range-checked, never from
// a fraction or a Boolean), double, Value (anything), std::vector<T> (each element required),
// std::map / std::unordered_map from text to T (each member required), and TextEnum enumerations.
template<typename T, typename = void>
struct Decoder;

template<typename T>
concept Decodable = requires(const Value& v, const Path& p) {
    { Decoder<T>::decode(v, p) } -> std::same_as<Decoded<T>>;
};

// The JSON kind of a value, for error details: "object", "array", "string", "boolean", "number", "null".
[[nodiscard]] std::string_view kindName(const Value& value);
[[nodiscard]] DecodeError mismatch(const Path& path, std::string_view expected, const Value& found);

// Decodes a value known to be present. A null here is a missing value (value not found): lists and maps
// hold required elements, and the readers turn null into absence before they get here where the field
// allows it.
template<Decodable T>
[[nodiscard]] Decoded<T> decodeValue(const Value& value, const Path& path)
{
    if (value.is_null())
        return std::unexpected(DecodeError(DecodeError::Kind::valueNotFound, path));
    return Decoder<T>::decode(value, path);
}

// Decodes a whole document (the root path).
template<Decodable T>
[[nodiscard]] Decoded<T> decode(const Value& value)
{
    return decodeValue<T>(value, Path::root());
}

// A decoding error as the shared error type, for results that leave the decoding code.
[[nodiscard]] ErrorPtr toErrorPtr(DecodeError error);

template<typename T>
[[nodiscard]] Result<T> toResult(Decoded<T> decoded)
{
    if (!decoded)
        return std::unexpected(toErrorPtr(std::move(decoded.error())));
    return std::move(*decoded);
}

// ---- built-in decoders ----

template<>
struct Decoder<std::string> {
    [[nodiscard]] static Decoded<std::string> decode(const Value& value, const Path& path)
    {
        if (!value.is_string())
            return std::unexpected(mismatch(path, "string", value));
        return value.get_ref<const std::string&>();
    }
};

template<>
struct Decoder<bool> {
    [[nodiscard]] static Decoded<bool> decode(const Value& value, const Path& path)
    {
        if (!value.is_boolean())
            return std::unexpected(mismatch(path, "boolean", value));
        return value.get<bool>();
    }
};

template<typename T>
struct Decoder<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>
                                   && !std::is_same_v<T, char> && !std::is_same_v<T, char8_t>
                                   && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>
                                   && !std::is_same_v<T, wchar_t>>> {
    [[nodiscard]] static Decoded<T> decode(const Value& value, const Path& path)
    {
        // Only integers written as integers: 2.0 and 2.7 are not integers here, and neither is true.
        if (value.is_number_unsigned()) {
            const auto n = value.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return std::unexpected(outOfRange(path));
            return static_cast<T>(n);
        }
        if (value.is_number_integer()) {
            const auto n = value.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max())
                    return std::unexpected(outOfRange(path));
            } else {
                if (n < static_cast<std::int64_t>(std::numeric_limits<T>::min())
                    || n > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                    return std::unexpected(outOfRange(path));
            }
            return static_cast<T>(n);
        }
        return std::unexpected(mismatch(path, "integer", value));
    }

private:
    static DecodeError outOfRange(const Path& path)
    {
        return DecodeError(DecodeError::Kind::dataCorrupted, path, "integer out of range");
    }
};

template<>
struct Decoder<double> {
    [[nodiscard]] static Decoded<double> decode(const Value& value, const Path& path)
    {
        if (!value.is_number())
            return std::unexpected(mismatch(path, "number", value));
        return value.get<double>();
    }
};

// Any JSON value, kept as it is (for members whose shape is not fixed).
template<>
struct Decoder<Value> {
    [[nodiscard]] static Decoded<Value> decode(const Value& value, const Path&) { return value; }
};

template<TextEnum E>
struct Decoder<E> {
    [[nodiscard]] static Decoded<E> decode(const Value& value, const Path& path)
    {
        if (!value.is_string())
            return std::unexpected(mismatch(path, "string", value));
        if (auto e = rawValues(E{}).fromRaw(value.get_ref<const std::string&>()))
            return *e;
        // The unmatched text itself stays out of the error: it is outside input.
        return std::unexpected(DecodeError(DecodeError::Kind::dataCorrupted, path, "no case matches the text"));
    }
};

template<Decodable T, typename A>
struct Decoder<std::vector<T, A>> {
    [[nodiscard]] static Decoded<std::vector<T, A>> decode(const Value& value, const Path& path)
    {
        if (!value.is_array())
            return std::unexpected(mismatch(path, "array", value));
        std::vector<T, A> out;
        out.reserve(value.size());
        std::size_t i = 0;
        for (const auto& element : value) {
            auto decoded = decodeValue<T>(element, path.index(i));
            if (!decoded)
                return std::unexpected(std::move(decoded.error()));
            out.push_back(std::move(*decoded));
            ++i;
        }
        return out;
    }
};

namespace detail {
template<typename M>
[[nodiscard]] Decoded<M> decodeMap(const Value& value, const Path& path)
{
    if (!value.is_object())
        return std::unexpected(mismatch(path, "object", value));
    M out;
    for (const auto& [key, member] : value.items()) {
        auto decoded = decodeValue<typename M::mapped_type>(member, path.key(key));
        if (!decoded)
            return std::unexpected(std::move(decoded.error()));
        out.emplace(key, std::move(*decoded));
    }
    return out;
}

template<typename T, typename R>
concept RecordDecodeReturns = requires(const Value& v, const Path& p) {
    { T::decode(v, p) } -> std::same_as<R>;
};
} // namespace detail

template<Decodable T, typename C, typename A>
struct Decoder<std::map<std::string, T, C, A>> {
    [[nodiscard]] static Decoded<std::map<std::string, T, C, A>> decode(const Value& value, const Path& path)
    {
        return detail::decodeMap<std::map<std::string, T, C, A>>(value, path);
    }
};

template<Decodable T, typename H, typename E, typename A>
struct Decoder<std::unordered_map<std::string, T, H, E, A>> {
    [[nodiscard]] static Decoded<std::unordered_map<std::string, T, H, E, A>> decode(const Value& value, const Path& path)
    {
        return detail::decodeMap<std::unordered_map<std::string, T, H, E, A>>(value, path);
    }
};

// Records with `static Decoded<T> decode(const Value&, const Path&)`.
template<typename T>
struct Decoder<T, std::enable_if_t<detail::RecordDecodeReturns<T, Decoded<T>>>> {
    [[nodiscard]] static Decoded<T> decode(const Value& value, const Path& path) { return T::decode(value, path); }
};

// Records with `static Result<T> decode(const Value&, const Path&)`. A decoding error passes through as it
// is; any other error becomes a data-corrupted error at the record's path, without its text.
template<typename T>
struct Decoder<T, std::enable_if_t<detail::RecordDecodeReturns<T, Result<T>>>> {
    [[nodiscard]] static Decoded<T> decode(const Value& value, const Path& path)
    {
        auto result = T::decode(value, path);
        if (result)
            return std::move(*result);
        if (const auto* e = dynamic_cast<const DecodeError*>(result.error().get()))
            return std::unexpected(*e);
        return std::unexpected(DecodeError(DecodeError::Kind::dataCorrupted, path, "record rejected"));
    }
};

} // namespace molvan::json
