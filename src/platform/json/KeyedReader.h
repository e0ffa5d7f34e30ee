#pragma once

#include "platform/json/Decoder.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace molvan::json {

class UnkeyedReader;

namespace detail {
// The error slot a reader and the readers it opens share: the first failure is kept, later reads are
// skipped. Readers are not copyable or movable; children point at their parent's slot and path.
class ReaderBase {
public:
    ReaderBase(const ReaderBase&) = delete;
    ReaderBase& operator=(const ReaderBase&) = delete;

    // True once any read through this reader, its parent or its children failed.
    [[nodiscard]] bool failed() const { return m_error->has_value(); }
    // The first failure, if any.
    [[nodiscard]] const std::optional<DecodeError>& error() const { return *m_error; }
    [[nodiscard]] const Path& path() const { return m_path; }

    // Records a failure of the caller's own making (a rule the built-in reads do not express). Ignored
    // when a failure was recorded already.
    void fail(DecodeError error);

    // The decoded record, or the first failure recorded anywhere in this reader's tree.
    template<typename T>
    [[nodiscard]] Decoded<T> finish(T&& value) const
    {
        if (failed())
            return std::unexpected(**m_error);
        return std::forward<T>(value);
    }

protected:
    explicit ReaderBase(const Path& path)
        : m_path(path)
        , m_error(&m_ownError)
    {
    }
    explicit ReaderBase(Path&& path)
        : m_path(Path::detached(path))
        , m_error(&m_ownError)
    {
    }
    // A child keeps a detached copy of its path, so `r.nested("a").nested("b")` may outlive the
    // temporary in the middle.
    ReaderBase(const ReaderBase& parent, const Path& path)
        : m_path(Path::detached(path))
        , m_error(parent.m_error)
    {
    }

    template<typename T>
    T take(Decoded<T>&& decoded)
    {
        if (!decoded) {
            fail(std::move(decoded.error()));
            return T{};
        }
        return std::move(*decoded);
    }

    Path m_path;
    std::optional<DecodeError> m_ownError;
    std::optional<DecodeError>* m_error;
};
} // namespace detail

// Reads the members of one JSON object under the strict rules every record follows:
//
//   required<T>(key)          missing -> key not found; null -> value not found; wrong kind -> type mismatch
//   optional<T>(key)          missing or null -> nullopt; wrong kind fails
//   defaulted<T>(key[, d])    missing or null -> d (T{} when not given); wrong kind fails
//   optionalIfKnown<E>(key)   an enumeration: missing, null or an unknown text -> nullopt; a non-text fails
//   lenient<T>(key)           any failure at all (missing, null, wrong kind, bad record) -> nullopt
//
// Keys match exactly; members not read are ignored. Reads happen in the order written, and the first
// failure is kept: later reads return empty values (T{}, so read types are default-constructible) and
// change nothing, so a record reads its fields in its stated order and finishes once.
//
//   struct GQLCartItem {
//       std::string name;
//       std::int64_t quantity = 0;
//       std::optional<GQLAmount> unitPrice;
//
//       static json::Decoded<GQLCartItem> decode(const json::Value& value, const json::Path& path)
//       {
//           json::KeyedReader r(value, path);
//           GQLCartItem item;
//           item.name = r.defaulted<std::string>("name");
//           item.quantity = r.defaulted<std::int64_t>("quantity", 0);
//           item.unitPrice = r.optional<GQLAmount>("unitPrice");
//           return r.finish(std::move(item));
//       }
//   };
//
//   // Flat records reach through nested objects, which are required:
//   json::KeyedReader r(value, path);
//   auto data = r.nested("data");
//   bool upgraded = data.required<bool>("upgradeLowScopeAccessToken");
//   std::string id = r.nested("extensions").required<std::string>("correlationId");
class KeyedReader final : public detail::ReaderBase {
public:
    // A value that is not an object fails at once with a type mismatch at `path`. The reader points at
    // `path` (and the value): both must outlive it, as the parameters of a decode function do.
    KeyedReader(const Value& value, const Path& path);
    // A path made on the spot (`path.key("a")`) is detached, since its parents may be temporaries.
    KeyedReader(const Value& value, Path&& path);
    KeyedReader(Value&&, const Path&) = delete;
    KeyedReader(Value&&, Path&&) = delete;

    template<Decodable T>
    [[nodiscard]] T required(std::string_view key)
    {
        const Value* member = find(key);
        if (!member)
            return T{};
        const Path at = m_path.key(key);
        return take(decodeValue<T>(*member, at));
    }

    template<Decodable T>
    [[nodiscard]] std::optional<T> optional(std::string_view key)
    {
        const Value* member = findOptional(key);
        if (!member)
            return std::nullopt;
        const Path at = m_path.key(key);
        auto decoded = Decoder<T>::decode(*member, at);
        if (!decoded) {
            fail(std::move(decoded.error()));
            return std::nullopt;
        }
        return std::optional<T>(std::move(*decoded));
    }

    template<Decodable T>
    [[nodiscard]] T defaulted(std::string_view key, T fallback = T{})
    {
        const Value* member = findOptional(key);
        if (!member)
            return failed() ? T{} : std::move(fallback);
        const Path at = m_path.key(key);
        return take(Decoder<T>::decode(*member, at));
    }

    template<TextEnum E>
    [[nodiscard]] std::optional<E> optionalIfKnown(std::string_view key)
    {
        const auto text = optional<std::string>(key);
        if (!text)
            return std::nullopt;
        return rawValues(E{}).fromRaw(*text);
    }

    template<Decodable T>
    [[nodiscard]] std::optional<T> lenient(std::string_view key)
    {
        if (failed())
            return std::nullopt;
        const Value* member = raw(key);
        if (!member)
            return std::nullopt;
        const Path at = m_path.key(key);
        auto decoded = Decoder<T>::decode(*member, at);
        if (!decoded)
            return std::nullopt;
        return std::optional<T>(std::move(*decoded));
    }

    // A required nested object, read with the same error slot. Missing, null or not an object fails,
    // and the returned reader then reads nothing.
    [[nodiscard]] KeyedReader nested(std::string_view key);
    // A required nested array.
    [[nodiscard]] UnkeyedReader nestedArray(std::string_view key);

    // True when the key is there with a non-null value.
    [[nodiscard]] bool has(std::string_view key) const;
    // The member itself when there and not null, for rules the reads above do not cover.
    [[nodiscard]] const Value* raw(std::string_view key) const;

private:
    friend class UnkeyedReader;
    KeyedReader(const detail::ReaderBase& parent, const Path& path, const Value* value);
    void open(const Value& value);

    // The member of a required read; records key-not-found when missing.
    const Value* find(std::string_view key);
    // The member of an optional read; nullptr when missing, null or after a failure.
    const Value* findOptional(std::string_view key) const;

    // The object's members, looked up by the map itself rather than through the value's iterators.
    const Value::object_t* m_object = nullptr;
};

// Reads the elements of one JSON array with the strict rules: each element is required (null fails with
// value not found at "items[i]").
//
//   auto items = r.nestedArray("items");
//   for (std::size_t i = 0; i < items.size(); ++i)
//       names.push_back(items.nested(i).defaulted<std::string>("name"));
class UnkeyedReader final : public detail::ReaderBase {
public:
    // A value that is not an array fails at once with a type mismatch at `path`; `path` and the value
    // must outlive the reader.
    UnkeyedReader(const Value& value, const Path& path);
    UnkeyedReader(const Value& value, Path&& path);
    UnkeyedReader(Value&&, const Path&) = delete;
    UnkeyedReader(Value&&, Path&&) = delete;

    // The number of elements; 0 after a failure.
    [[nodiscard]] std::size_t size() const { return m_array && !failed() ? m_array->size() : 0; }

    template<Decodable T>
    [[nodiscard]] T required(std::size_t index)
    {
        const Value* element = at(index);
        if (!element)
            return T{};
        const Path where = m_path.index(index);
        return take(decodeValue<T>(*element, where));
    }

    // The element as a keyed reader; a null or non-object element fails.
    [[nodiscard]] KeyedReader nested(std::size_t index);

private:
    friend class KeyedReader;
    UnkeyedReader(const detail::ReaderBase& parent, const Path& path, const Value* value);
    void open(const Value& value);
    const Value* at(std::size_t index);

    const Value* m_array = nullptr;
};

} // namespace molvan::json
