#pragma once

#include "platform/json/EnumTable.h"

#include "platform/url/Url.h"

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molvan::models {

// How a field shows in a record's text form. Secrets and personal numbers never show in the clear.
enum class Redact {
    none,
    token,    // tokens and identifiers that grant something: "***" and at most the last four characters
    secret,   // never shown at all: "***"
    number,   // card and account numbers: "****" and the last four digits
    email,    // "a***@example.test"
    url,      // a link text without its query and fragment, where tokens travel
};

[[nodiscard]] std::string redacted(std::string_view text, Redact how);

class TextForm;

template<typename T>
concept Describable = requires(const T& value, TextForm& form) {
    { T::typeName } -> std::convertible_to<std::string_view>;
    value.describe(form);
};

// The text form of a record for logs and debug dumps: "Cart{cartID: \"***-123\", items: [...]}".
// Each record lists its fields in `describe`, marking the ones that must be redacted.
//
//   void Cart::describe(TextForm& f) const { f.field("cartID", m_cartID, Redact::token); ... }
//   log(models::toString(cart));
class TextForm {
public:
    explicit TextForm(std::string_view typeName);

    void field(std::string_view name, const std::string& value, Redact how = Redact::none);
    void field(std::string_view name, const char* value) = delete;
    void field(std::string_view name, bool value);
    void field(std::string_view name, std::int64_t value);
    void field(std::string_view name, const url::Url& value);
    void field(std::string_view name, const std::vector<std::string>& values);
    void field(std::string_view name, const std::map<std::string, std::string>& values, Redact how = Redact::none);

    template<json::TextEnum E>
    void field(std::string_view name, E value)
    {
        raw(name, std::string(rawValues(value).rawValue(value)));
    }

    template<Describable T>
    void field(std::string_view name, const T& value)
    {
        raw(name, of(value));
    }

    template<typename T>
    void field(std::string_view name, const std::optional<T>& value, Redact how = Redact::none)
    {
        if (!value) {
            raw(name, "nil");
        } else if constexpr (std::same_as<T, std::string>) {
            field(name, *value, how);
        } else {
            field(name, *value);
        }
    }

    template<Describable T>
    void field(std::string_view name, const std::vector<T>& values)
    {
        std::string list = "[";
        for (std::size_t i = 0; i < values.size(); ++i)
            list += (i ? ", " : "") + of(values[i]);
        raw(name, list + "]");
    }

    [[nodiscard]] std::string str() const { return m_text + "}"; }

    template<Describable T>
    [[nodiscard]] static std::string of(const T& value)
    {
        TextForm form(T::typeName);
        value.describe(form);
        return form.str();
    }

private:
    void raw(std::string_view name, const std::string& text);

    std::string m_text;
    bool m_first = true;
};

// The redacted text form of any record of the models.
template<Describable T>
[[nodiscard]] std::string toString(const T& value)
{
    return TextForm::of(value);
}

} // namespace molvan::models
