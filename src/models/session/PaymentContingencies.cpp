#include "models/session/PaymentContingencies.h"

#include "models/core/TextForm.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

using models::Redact;

json::Decoded<ConfirmCreditCardCvvContingency> ConfirmCreditCardCvvContingency::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    ConfirmCreditCardCvvContingency out;
    out.m_encryptedid = in.required<std::string>("encryptedId");
    out.m_lastFourDigits = in.required<std::string>("lastFourDigits");
    out.m_type = in.required<CardIssuer>("type");
    return in.finish(std::move(out));
}

void ConfirmCreditCardCvvContingency::describe(models::TextForm& form) const
{
    form.field("encryptedid", m_encryptedid, Redact::secret);
    form.field("lastFourDigits", m_lastFourDigits);
    form.field("type", m_type);
}

json::Decoded<OpenBankingContingency> OpenBankingContingency::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    OpenBankingContingency out;
    out.m_encryptedId = in.required<std::string>("encryptedId");
    return in.finish(std::move(out));
}

void OpenBankingContingency::describe(models::TextForm& form) const
{
    form.field("encryptedId", m_encryptedId, Redact::secret);
}

json::Decoded<StrongCustomerAuthenticationRequiredContingency> StrongCustomerAuthenticationRequiredContingency::decode(
    const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    StrongCustomerAuthenticationRequiredContingency out;
    out.m_contextId = in.optional<std::string>("contextId");
    return in.finish(std::move(out));
}

void StrongCustomerAuthenticationRequiredContingency::describe(models::TextForm& form) const
{
    form.field("contextId", m_contextId, Redact::token);
}

std::vector<std::string> PaymentContingencies::presentLabels() const
{
    std::vector<std::string> labels;
    const auto add = [&](bool present, const char* label) {
        if (present)
            labels.emplace_back(label);
    };
    add(m_3DomainSecure.has_value(), "3DS");
    add(m_3DSContingencyData.has_value(), "3DS Data");
    add(m_confirmCreditCardCvvData.has_value(), "Confirm CVV");
    add(m_sepaMandateAcceptanceNeeded.has_value(), "Sepa Needed");
    add(m_needConsentForBankAccountInfoRetrieval.has_value(), "Bank Consent");
    add(m_needRealTimeBalanceForBankAccount.has_value(), "Bank Balance");
    add(m_strongCustomerAuthenticationRequired.has_value(), "Strong Auth");
    return labels;
}

json::Decoded<PaymentContingencies> PaymentContingencies::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    PaymentContingencies out;
    out.m_3DomainSecure = in.optional<ThreeDomainSecureContingency>("threeDomainSecure");
    out.m_3DSContingencyData = in.optional<ThreeDomainSecureResolutionContingency>("threeDSContingencyData");
    out.m_confirmCreditCardCvvData = in.optional<ConfirmCreditCardCvvContingency>("confirmCreditCardCvvData");
    out.m_sepaMandateAcceptanceNeeded = in.optional<BankAccount>("sepaMandateAcceptanceNeeded");
    out.m_needConsentForBankAccountInfoRetrieval = in.optional<OpenBankingContingency>("needConsentForBankAccountInfoRetrieval");
    out.m_needRealTimeBalanceForBankAccount = in.optional<OpenBankingContingency>("needRealTimeBalanceForBankAccount");
    out.m_strongCustomerAuthenticationRequired =
        in.optional<StrongCustomerAuthenticationRequiredContingency>("strongCustomerAuthenticationRequired");
    return in.finish(std::move(out));
}

void PaymentContingencies::describe(models::TextForm& form) const
{
    form.field("threeDomainSecure", m_3DomainSecure);
    form.field("threeDSContingencyData", m_3DSContingencyData);
    form.field("confirmCreditCardCvvData", m_confirmCreditCardCvvData);
    form.field("sepaMandateAcceptanceNeeded", m_sepaMandateAcceptanceNeeded);
    form.field("needConsentForBankAccountInfoRetrieval", m_needConsentForBankAccountInfoRetrieval);
    form.field("needRealTimeBalanceForBankAccount", m_needRealTimeBalanceForBankAccount);
    form.field("strongCustomerAuthenticationRequired", m_strongCustomerAuthenticationRequired);
}

} // namespace molvan
