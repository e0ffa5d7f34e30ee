#pragma once

#include "models/session/BankAccount.h"
#include "models/session/ThreeDomainSecureContingency.h"

namespace molvan {

class ConfirmCreditCardCvvContingency {
public:
    static constexpr std::string_view typeName = "GQLConfirmCreditCardCvvContingency";
    [[nodiscard]] const std::string& encryptedid() const { return m_encryptedid; }
    [[nodiscard]] const std::string& lastFourDigits() const { return m_lastFourDigits; }
    [[nodiscard]] CardIssuer type() const { return m_type; }
    friend bool operator==(const ConfirmCreditCardCvvContingency&, const ConfirmCreditCardCvvContingency&) = default;
    [[nodiscard]] static json::Decoded<ConfirmCreditCardCvvContingency> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::string m_encryptedid;
    std::string m_lastFourDigits;
    CardIssuer m_type = CardIssuer::visa;
};

using GQLConfirmCreditCardCvvContingency = ConfirmCreditCardCvvContingency;

class OpenBankingContingency {
public:
    static constexpr std::string_view typeName = "GQLOpenBankingContingency";
    [[nodiscard]] const std::string& encryptedId() const { return m_encryptedId; }
    friend bool operator==(const OpenBankingContingency&, const OpenBankingContingency&) = default;
    [[nodiscard]] static json::Decoded<OpenBankingContingency> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::string m_encryptedId;
};

using GQLOpenBankingContingency = OpenBankingContingency;

class StrongCustomerAuthenticationRequiredContingency {
public:
    static constexpr std::string_view typeName = "GQLStrongCustAuthRequiredContingency";
    [[nodiscard]] const std::optional<std::string>& contextId() const { return m_contextId; }
    friend bool operator==(const StrongCustomerAuthenticationRequiredContingency&, const StrongCustomerAuthenticationRequiredContingency&) = default;
    [[nodiscard]] static json::Decoded<StrongCustomerAuthenticationRequiredContingency> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_contextId;
};

using GQLStrongCustAuthRequiredContingency = StrongCustomerAuthenticationRequiredContingency;

// The conditions a payment must still meet before approval. The in-app checkout handles none of
// them: each present member sends the checkout to the web (see UserCheckoutResult).
//
//   for (const auto& label : contingencies.presentLabels()) issues.push_back(label);
class PaymentContingencies {
public:
    static constexpr std::string_view typeName = "GQLPaymentContingencies";

    [[nodiscard]] const std::optional<ThreeDomainSecureContingency>& threeDomainSecure() const { return m_3DomainSecure; }
    [[nodiscard]] const std::optional<ThreeDomainSecureResolutionContingency>& threeDSContingencyData() const { return m_3DSContingencyData; }
    [[nodiscard]] const std::optional<ConfirmCreditCardCvvContingency>& confirmCreditCardCvvData() const { return m_confirmCreditCardCvvData; }
    [[nodiscard]] const std::optional<BankAccount>& sepaMandateAcceptanceNeeded() const { return m_sepaMandateAcceptanceNeeded; }
    [[nodiscard]] const std::optional<OpenBankingContingency>& needConsentForBankAccountInfoRetrieval() const { return m_needConsentForBankAccountInfoRetrieval; }
    [[nodiscard]] const std::optional<OpenBankingContingency>& needRealTimeBalanceForBankAccount() const { return m_needRealTimeBalanceForBankAccount; }
    [[nodiscard]] const std::optional<StrongCustomerAuthenticationRequiredContingency>& strongCustomerAuthenticationRequired() const
    {
        return m_strongCustomerAuthenticationRequired;
    }

    // One label per present member, in the order of the getters above: "3DS", "3DS Data",
    // "Confirm CVV", "Sepa Needed", "Bank Consent", "Bank Balance", "Strong Auth".
    [[nodiscard]] std::vector<std::string> presentLabels() const;

    friend bool operator==(const PaymentContingencies&, const PaymentContingencies&) = default;

    [[nodiscard]] static json::Decoded<PaymentContingencies> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<ThreeDomainSecureContingency> m_3DomainSecure;
    std::optional<ThreeDomainSecureResolutionContingency> m_3DSContingencyData;
    std::optional<ConfirmCreditCardCvvContingency> m_confirmCreditCardCvvData;
    std::optional<BankAccount> m_sepaMandateAcceptanceNeeded;
    std::optional<OpenBankingContingency> m_needConsentForBankAccountInfoRetrieval;
    std::optional<OpenBankingContingency> m_needRealTimeBalanceForBankAccount;
    std::optional<StrongCustomerAuthenticationRequiredContingency> m_strongCustomerAuthenticationRequired;
};

using GQLPaymentContingencies = PaymentContingencies;

} // namespace molvan
