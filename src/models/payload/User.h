#pragma once

#include "models/payload/GQLGenericURL.h"
#include "platform/json/EnumTable.h"

namespace molvan {

// A locale as the buyer's profile names it. Any identifier text is kept as it came, the empty text
// included; nothing in the checkout interprets it.
class Locale {
public:
    explicit Locale(std::string identifier)
        : m_identifier(std::move(identifier))
    {
    }
    [[nodiscard]] const std::string& identifier() const { return m_identifier; }
    friend bool operator==(const Locale&, const Locale&) = default;

private:
    std::string m_identifier;
};

// The buyer's locale as the API sends it.
class GQLLocale {
public:
    static constexpr std::string_view typeName = "GQLLocale";

    enum class Directionality { ltr, rtl };

    [[nodiscard]] const std::optional<std::string>& locale() const { return m_locale; }
    [[nodiscard]] const std::optional<std::string>& language() const { return m_language; }
    [[nodiscard]] const std::optional<std::string>& culture() const { return m_culture; }
    [[nodiscard]] const std::optional<Directionality>& directionality() const { return m_directionality; }
    [[nodiscard]] const std::optional<std::string>& country() const { return m_country; }

    friend bool operator==(const GQLLocale&, const GQLLocale&) = default;

    [[nodiscard]] static json::Decoded<GQLLocale> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_locale;
    std::optional<std::string> m_language;
    std::optional<std::string> m_culture;
    std::optional<Directionality> m_directionality;
    std::optional<std::string> m_country;
};

inline constexpr json::EnumTable<GQLLocale::Directionality, 2> kDirectionalityRaw{{{
    {GQLLocale::Directionality::ltr, "LTR"},
    {GQLLocale::Directionality::rtl, "RTL"},
}}};
constexpr const auto& rawValues(GQLLocale::Directionality) { return kDirectionalityRaw; }

// The buyer. The payload's buyer has names, e-mail, locale and picture; the buyer of an approved
// payment has only its user ID (the payer ID handed to the host).
//
//   if (const auto& buyer = result.data().approvePayment().buyer(); buyer && buyer->userId()) approve(*buyer->userId());
class User {
public:
    static constexpr std::string_view typeName = "GQLUser";

    class Name {
    public:
        static constexpr std::string_view typeName = "GQLUser.Name";
        [[nodiscard]] const std::optional<std::string>& fullName() const { return m_fullName; }
        [[nodiscard]] const std::optional<std::string>& givenName() const { return m_givenName; }
        [[nodiscard]] const std::optional<std::string>& familyName() const { return m_familyName; }
        friend bool operator==(const Name&, const Name&) = default;
        [[nodiscard]] static json::Decoded<Name> decode(const json::Value& value, const json::Path& path);
        void describe(models::TextForm& form) const;

    private:
        std::optional<std::string> m_fullName;
        std::optional<std::string> m_givenName;
        std::optional<std::string> m_familyName;
    };

    class Email {
    public:
        static constexpr std::string_view typeName = "GQLUser.Email";
        [[nodiscard]] const std::optional<std::string>& stringValue() const { return m_stringValue; }
        friend bool operator==(const Email&, const Email&) = default;
        [[nodiscard]] static json::Decoded<Email> decode(const json::Value& value, const json::Path& path);
        void describe(models::TextForm& form) const;

    private:
        std::optional<std::string> m_stringValue;
    };

    [[nodiscard]] const std::optional<std::string>& userId() const { return m_userId; }
    [[nodiscard]] std::optional<std::string> givenName() const { return m_name ? m_name->givenName() : std::nullopt; }
    [[nodiscard]] std::optional<std::string> familyName() const { return m_name ? m_name->familyName() : std::nullopt; }
    [[nodiscard]] std::optional<std::string> fullName() const { return m_name ? m_name->fullName() : std::nullopt; }
    [[nodiscard]] std::optional<std::string> email() const { return m_email ? m_email->stringValue() : std::nullopt; }
    [[nodiscard]] std::optional<Locale> locale() const;
    // The profile picture's URL; absent when any part is missing or the text is no URI reference.
    [[nodiscard]] std::optional<url::Url> imageURL() const { return m_profileImage ? m_profileImage->imageURL() : std::nullopt; }

    [[nodiscard]] const std::optional<Name>& name() const { return m_name; }
    [[nodiscard]] const std::optional<GQLLocale>& storedLocale() const { return m_locale; }
    [[nodiscard]] const std::optional<Email>& storedEmail() const { return m_email; }
    [[nodiscard]] const std::optional<GQLImage>& profileImage() const { return m_profileImage; }

    friend bool operator==(const User&, const User&) = default;

    [[nodiscard]] static json::Decoded<User> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_userId;
    std::optional<Name> m_name;
    std::optional<GQLLocale> m_locale;
    std::optional<Email> m_email;
    std::optional<GQLImage> m_profileImage;
};

using GQLUser = User;

} // namespace molvan
