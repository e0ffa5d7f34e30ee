#pragma once

#include "models/funding/FundingInstrumentKinds.h"
#include "models/session/ShippingAddress.h"

#include <vector>

namespace molvan {

class BankAccountBeneficiary {
public:
    static constexpr std::string_view typeName = "GQLBankAccountBeneficiary";
    [[nodiscard]] const std::string& fullName() const { return m_fullName; }
    friend bool operator==(const BankAccountBeneficiary&, const BankAccountBeneficiary&) = default;
    [[nodiscard]] static json::Decoded<BankAccountBeneficiary> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::string m_fullName;
};

using GQLBankAccountBeneficiary = BankAccountBeneficiary;

class BankAccountIssuer {
public:
    static constexpr std::string_view typeName = "GQLBankAccountIssuer";
    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] const std::string& city() const { return m_city; }
    [[nodiscard]] const std::string& country() const { return m_country; }
    [[nodiscard]] const std::optional<std::string>& branchLocation() const { return m_branchLocation; }
    friend bool operator==(const BankAccountIssuer&, const BankAccountIssuer&) = default;
    [[nodiscard]] static json::Decoded<BankAccountIssuer> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::string m_name;
    std::string m_city;
    std::string m_country;
    std::optional<std::string> m_branchLocation;
};

using GQLBankAccountIssuer = BankAccountIssuer;

class BankAccountCreditor {
public:
    static constexpr std::string_view typeName = "GQLBankAccountCreditor";
    [[nodiscard]] const std::string& id() const { return m_id; }
    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] const Address& address() const { return m_address; }
    friend bool operator==(const BankAccountCreditor&, const BankAccountCreditor&) = default;
    [[nodiscard]] static json::Decoded<BankAccountCreditor> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::string m_id;
    std::string m_name;
    Address m_address;
};

using GQLBankAccountCreditor = BankAccountCreditor;

// The bank account a SEPA-mandate contingency is about. Its numbers are stored as sent and never
// shown in the clear by its text form.
class BankAccount {
public:
    static constexpr std::string_view typeName = "GQLBankAccount";

    [[nodiscard]] const std::string& id() const { return m_id; }
    [[nodiscard]] const std::optional<std::string>& nickname() const { return m_nickname; }
    [[nodiscard]] BankAccountType type() const { return m_type; }
    [[nodiscard]] const std::string& routingNumber() const { return m_routingNumber; }
    [[nodiscard]] const std::string& accountNumber() const { return m_accountNumber; }
    [[nodiscard]] const std::string& accountNumberShort() const { return m_accountNumberShort; }
    [[nodiscard]] const std::string& bankIdentifierCode() const { return m_bankIdentifierCode; }
    [[nodiscard]] const std::string& currencyCode() const { return m_currencyCode; }
    // The empty list when the server sent none.
    [[nodiscard]] std::vector<BankAccountBeneficiary> beneficiaries() const { return m_beneficiaries.value_or(std::vector<BankAccountBeneficiary>{}); }
    [[nodiscard]] const std::optional<Address>& billingAddress() const { return m_billingAddress; }
    [[nodiscard]] const std::optional<BankAccountIssuer>& issuer() const { return m_issuer; }
    [[nodiscard]] const std::optional<BankAccountCreditor>& creditor() const { return m_creditor; }

    // The stored list keeps absent apart from empty.
    [[nodiscard]] const std::optional<std::vector<BankAccountBeneficiary>>& storedBeneficiaries() const { return m_beneficiaries; }

    friend bool operator==(const BankAccount&, const BankAccount&) = default;

    [[nodiscard]] static json::Decoded<BankAccount> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::string m_id;
    std::optional<std::string> m_nickname;
    BankAccountType m_type = BankAccountType::unknown;
    std::string m_routingNumber;
    std::string m_accountNumber;
    std::string m_accountNumberShort;
    std::string m_bankIdentifierCode;
    std::string m_currencyCode;
    std::optional<std::vector<BankAccountBeneficiary>> m_beneficiaries;
    std::optional<Address> m_billingAddress;
    std::optional<BankAccountIssuer> m_issuer;
    std::optional<BankAccountCreditor> m_creditor;
};

using GQLBankAccount = BankAccount;

} // namespace molvan
