#pragma once

#include "platform/json/Decoder.h"

#include <QByteArray>

#include <cstddef>
#include <string_view>

namespace molvan::json {

// Limits applied to outside bytes before any of them is trusted.
struct ParseLimits {
    // Bodies above this many bytes are refused unread (too large).
    std::size_t maxBytes = 8 * 1024 * 1024;
    // Arrays and objects nested deeper than this are refused (too deep), so neither parsing nor the
    // recursive decoders can exhaust the stack.
    std::size_t maxDepth = 64;
};

// Parses bytes into a JSON value: UTF-8 JSON text, one value, nothing but white space around it.
// Malformed text (including bad UTF-8) is a data-corrupted error at the top level; nothing throws.
//
//   auto doc = json::Document::parse(body);
//   if (!doc) return std::unexpected(json::toErrorPtr(doc.error()));
//   auto result = json::decode<UserCheckoutResult>(*doc);
//
//   // or in one go, as the network layer does:
//   Result<UserCheckoutResult> r = json::Document::decode<UserCheckoutResult>(body);
class Document {
public:
    [[nodiscard]] static Decoded<Value> parse(std::string_view bytes, ParseLimits limits = {});
    [[nodiscard]] static Decoded<Value> parse(const char* bytes, ParseLimits limits = {})
    {
        return parse(std::string_view(bytes), limits);
    }
    [[nodiscard]] static Decoded<Value> parse(const QByteArray& bytes, ParseLimits limits = {})
    {
        return parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), limits);
    }

    // Parses and decodes a T at the root, with the error as the shared error type.
    template<Decodable T>
    [[nodiscard]] static Result<T> decode(std::string_view bytes, ParseLimits limits = {})
    {
        return toResult(decodeTyped<T>(bytes, limits));
    }
    template<Decodable T>
    [[nodiscard]] static Result<T> decode(const char* bytes, ParseLimits limits = {})
    {
        return decode<T>(std::string_view(bytes), limits);
    }
    template<Decodable T>
    [[nodiscard]] static Result<T> decode(const QByteArray& bytes, ParseLimits limits = {})
    {
        return decode<T>(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), limits);
    }

    // The same, keeping the error's type (for callers and tests that look at its kind and path).
    template<Decodable T>
    [[nodiscard]] static Decoded<T> decodeTyped(std::string_view bytes, ParseLimits limits = {})
    {
        auto value = parse(bytes, limits);
        if (!value)
            return std::unexpected(std::move(value.error()));
        auto decoded = json::decode<T>(*value);
        release(std::move(*value));
        return decoded;
    }

    // Frees a value, its leaves first. The value's own destructor moves every member through a work
    // list of its own so that no nesting can exhaust the stack, which costs as much as the freeing;
    // here the members go bottom-up, by recursion down to a bounded depth (below it the destructor's
    // own way takes over), and each container is empty by the time it is freed.
    static void release(Value&& value);
};

} // namespace molvan::json
