#pragma once

#include "platform/json/Decoder.h"

#include <optional>
#include <string>
#include <string_view>

namespace molvan::json {
class KeyedReader;
}
namespace molvan::models {
class TextForm;
}

namespace molvan {

// A postal address: the billing address of a bank account, a bank-account creditor's address.
// "fullAddress" is required here (a shipping address defaults it instead).
class Address {
public:
    static constexpr std::string_view typeName = "GQLAddress";

    [[nodiscard]] const std::optional<std::string>& line1() const { return m_line1; }
    [[nodiscard]] const std::optional<std::string>& line2() const { return m_line2; }
    [[nodiscard]] const std::optional<std::string>& city() const { return m_city; }
    [[nodiscard]] const std::optional<std::string>& state() const { return m_state; }
    [[nodiscard]] const std::optional<std::string>& country() const { return m_country; }
    [[nodiscard]] const std::optional<std::string>& postalCode() const { return m_postalCode; }
    [[nodiscard]] const std::string& fullAddress() const { return m_fullAddress; }

    friend bool operator==(const Address&, const Address&) = default;

    [[nodiscard]] static json::Decoded<Address> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

protected:
    // The six optional texts both address records share, in their order.
    void readLines(json::KeyedReader& in);

    std::optional<std::string> m_line1;
    std::optional<std::string> m_line2;
    std::optional<std::string> m_city;
    std::optional<std::string> m_state;
    std::optional<std::string> m_country;
    std::optional<std::string> m_postalCode;
    std::string m_fullAddress;
};

using GQLAddress = Address;

// One shipping address of the checkout session (and the billing address of a 3-D Secure card).
//
//   if (const auto& selected = session.selectedAddress()) mutationState.addressID = selected->addressID();
class ShippingAddress : public Address {
public:
    static constexpr std::string_view typeName = "GQLShippingAddress";

    class Name {
    public:
        static constexpr std::string_view typeName = "GQLShippingAddress.Name";
        [[nodiscard]] const std::optional<std::string>& fullName() const { return m_fullName; }
        friend bool operator==(const Name&, const Name&) = default;
        [[nodiscard]] static json::Decoded<Name> decode(const json::Value& value, const json::Path& path);
        void describe(models::TextForm& form) const;

    private:
        std::optional<std::string> m_fullName;
    };

    [[nodiscard]] const std::optional<std::string>& addressID() const { return m_addressID; }
    // The name object's full name; absent when either is.
    [[nodiscard]] std::optional<std::string> fullName() const { return m_name ? m_name->fullName() : std::nullopt; }
    [[nodiscard]] bool isPrimary() const { return m_isPrimary; }
    [[nodiscard]] bool isSelected() const { return m_isSelected; }
    [[nodiscard]] bool isDefault() const { return m_isDefault; }

    [[nodiscard]] const std::optional<Name>& name() const { return m_name; }

    friend bool operator==(const ShippingAddress&, const ShippingAddress&) = default;

    [[nodiscard]] static json::Decoded<ShippingAddress> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_addressID;
    std::optional<Name> m_name;
    bool m_isPrimary = false;
    bool m_isSelected = false;
    bool m_isDefault = false;
};

using GQLShippingAddress = ShippingAddress;

} // namespace molvan
