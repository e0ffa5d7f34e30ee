#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace molvan::http {

// An ordered list of header fields that keeps every name exactly as it was written or received.
// HTTP names are case-insensitive, so value() ignores letter case; exactValue() does not, for callers
// that must tell "Molvan-Debug-Id" from "molvan-debug-id".
//
//   HttpHeaders headers{{"Accept", "application/json"}, {"x-molvan-internal-euat", ""}};
//   headers.set("content-type", "application/json");
//   auto id = response.headers.exactValue("Molvan-Debug-Id");
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    // Each field is set() in turn: a later field replaces an earlier one of the same name.
    HttpHeaders(std::initializer_list<Field> fields);

    // Replaces every field of that name (in any letter case) by one field spelt as given here, at the
    // place of the first one.
    void set(std::string name, std::string value);
    // Adds the value to a field of that name ("a, b"), or adds the field when there is none.
    void add(std::string name, std::string value);
    // Appends a field as is, duplicates included (used for fields as received).
    void append(std::string name, std::string value);
    void remove(std::string_view name);

    // First field whose name matches ignoring letter case.
    [[nodiscard]] std::optional<std::string> value(std::string_view name) const;
    // First field whose name matches exactly.
    [[nodiscard]] std::optional<std::string> exactValue(std::string_view name) const;
    [[nodiscard]] bool contains(std::string_view name) const { return value(name).has_value(); }

    [[nodiscard]] const std::vector<Field>& fields() const { return m_fields; }
    [[nodiscard]] bool empty() const { return m_fields.empty(); }
    [[nodiscard]] std::size_t size() const { return m_fields.size(); }
    [[nodiscard]] auto begin() const { return m_fields.begin(); }
    [[nodiscard]] auto end() const { return m_fields.end(); }

    bool operator==(const HttpHeaders&) const = default;

    // ASCII case-insensitive comparison of header names.
    [[nodiscard]] static bool sameName(std::string_view a, std::string_view b);

private:
    std::vector<Field> m_fields;
};

} // namespace molvan::http
