#pragma once

#include "platform/json/Decoder.h"
#include "platform/json/EnumTable.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace molvan::json {

// How a type encodes to a JSON value. Records declare a member `json::Value toJson() const`; texts,
// Booleans, numbers, Values, TextEnum enumerations (as their raw text), lists, maps from text and
// optionals (null when absent, but see ObjectWriter::setIfPresent) are built in.
template<typename T, typename = void>
struct Encoder;

template<typename T>
concept Encodable = requires(const T& t) {
    { Encoder<T>::encode(t) } -> std::same_as<Value>;
};

template<Encodable T>
[[nodiscard]] Value encode(const T& value)
{
    return Encoder<T>::encode(value);
}

// Builds one JSON object, member by member. Absent optionals are left out rather than written as null,
// which is what every peer of ours expects.
//
//   json::Value OnApprove::toJson() const
//   {
//       return json::ObjectWriter()
//           .set("orderID", orderID)
//           .setIfPresent("payerID", payerID)
//           .setIfPresent("paymentID", paymentID)
//           .take();
//   }
//   std::optional<std::string> body = json::serialize(message.toJson());
class ObjectWriter {
public:
    ObjectWriter()
        : m_object(Value::object())
    {
    }

    template<Encodable T>
    ObjectWriter& set(std::string_view key, const T& value)
    {
        m_object[std::string(key)] = encode(value);
        return *this;
    }
    ObjectWriter& set(std::string_view key, const char* text)
    {
        m_object[std::string(key)] = text ? Value(std::string(text)) : Value(nullptr);
        return *this;
    }

    template<Encodable T>
    ObjectWriter& setIfPresent(std::string_view key, const std::optional<T>& value)
    {
        if (value)
            set(key, *value);
        return *this;
    }

    [[nodiscard]] const Value& value() const& { return m_object; }
    [[nodiscard]] Value take() { return std::move(m_object); }

private:
    Value m_object;
};

enum class Layout { compact, indented };

// The JSON text of a value: compact, or indented by two spaces. None when a text in it is not valid
// UTF-8 (such a value cannot be sent); nothing throws.
[[nodiscard]] std::optional<std::string> serialize(const Value& value, Layout layout = Layout::compact);

// ---- built-in encoders ----

template<>
struct Encoder<std::string> {
    static Value encode(const std::string& v) { return v; }
};
template<>
struct Encoder<std::string_view> {
    static Value encode(std::string_view v) { return std::string(v); }
};
template<>
struct Encoder<bool> {
    static Value encode(bool v) { return v; }
};
template<typename T>
struct Encoder<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static Value encode(T v) { return v; }
};
template<>
struct Encoder<Value> {
    static Value encode(const Value& v) { return v; }
};
template<TextEnum E>
struct Encoder<E> {
    static Value encode(E v) { return std::string(rawValues(v).rawValue(v)); }
};
template<Encodable T>
struct Encoder<std::optional<T>> {
    static Value encode(const std::optional<T>& v) { return v ? json::encode(*v) : Value(nullptr); }
};
template<Encodable T, typename A>
struct Encoder<std::vector<T, A>> {
    static Value encode(const std::vector<T, A>& v)
    {
        Value out = Value::array();
        for (const auto& element : v)
            out.push_back(json::encode(element));
        return out;
    }
};
template<Encodable T, typename C, typename A>
struct Encoder<std::map<std::string, T, C, A>> {
    static Value encode(const std::map<std::string, T, C, A>& v)
    {
        Value out = Value::object();
        for (const auto& [key, member] : v)
            out[key] = json::encode(member);
        return out;
    }
};
template<Encodable T, typename H, typename E, typename A>
struct Encoder<std::unordered_map<std::string, T, H, E, A>> {
    static Value encode(const std::unordered_map<std::string, T, H, E, A>& v)
    {
        Value out = Value::object();
        for (const auto& [key, member] : v)
            out[key] = json::encode(member);
        return out;
    }
};

namespace detail {
template<typename T>
concept HasToJson = requires(const T& t) {
    { t.toJson() } -> std::same_as<Value>;
};
} // namespace detail

template<typename T>
struct Encoder<T, std::enable_if_t<detail::HasToJson<T>>> {
    static Value encode(const T& v) { return v.toJson(); }
};

} // namespace molvan::json
