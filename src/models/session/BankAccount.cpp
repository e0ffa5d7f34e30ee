#include "models/session/BankAccount.h"

#include "models/core/TextForm.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

using models::Redact;

json::Decoded<BankAccountBeneficiary> BankAccountBeneficiary::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    BankAccountBeneficiary out;
    out.m_fullName = in.required<std::string>("fullName");
    return in.finish(std::move(out));
}

void BankAccountBeneficiary::describe(models::TextForm& form) const
{
    form.field("fullName", m_fullName);
}

json::Decoded<BankAccountIssuer> BankAccountIssuer::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    BankAccountIssuer out;
    out.m_name = in.required<std::string>("name");
    out.m_city = in.required<std::string>("city");
    out.m_country = in.required<std::string>("country");
    out.m_branchLocation = in.optional<std::string>("branchLocation");
    return in.finish(std::move(out));
}

void BankAccountIssuer::describe(models::TextForm& form) const
{
    form.field("name", m_name);
    form.field("city", m_city);
    form.field("country", m_country);
    form.field("branchLocation", m_branchLocation);
}

json::Decoded<BankAccountCreditor> BankAccountCreditor::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    BankAccountCreditor out;
    out.m_id = in.required<std::string>("id");
    out.m_name = in.required<std::string>("name");
    out.m_address = in.required<Address>("address");
    return in.finish(std::move(out));
}

void BankAccountCreditor::describe(models::TextForm& form) const
{
    form.field("id", m_id, Redact::token);
    form.field("name", m_name);
    form.field("address", m_address);
}

json::Decoded<BankAccount> BankAccount::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    BankAccount out;
    out.m_id = in.required<std::string>("id");
    out.m_nickname = in.optional<std::string>("nickname");
    out.m_type = in.required<BankAccountType>("type");
    out.m_routingNumber = in.required<std::string>("routingNumber");
    out.m_accountNumber = in.required<std::string>("accountNumber");
    out.m_accountNumberShort = in.required<std::string>("accountNumberShort");
    out.m_bankIdentifierCode = in.required<std::string>("bankIdentifierCode");
    out.m_currencyCode = in.required<std::string>("currencyCode");
    out.m_beneficiaries = in.optional<std::vector<BankAccountBeneficiary>>("beneficiaries");
    out.m_billingAddress = in.optional<Address>("billingAddress");
    out.m_issuer = in.optional<BankAccountIssuer>("issuer");
    out.m_creditor = in.optional<BankAccountCreditor>("creditor");
    return in.finish(std::move(out));
}

void BankAccount::describe(models::TextForm& form) const
{
    form.field("id", m_id, Redact::token);
    form.field("nickname", m_nickname);
    form.field("type", m_type);
    form.field("routingNumber", m_routingNumber, Redact::number);
    form.field("accountNumber", m_accountNumber, Redact::number);
    form.field("accountNumberShort", m_accountNumberShort, Redact::number);
    form.field("bankIdentifierCode", m_bankIdentifierCode, Redact::number);
    form.field("currencyCode", m_currencyCode);
    form.field("beneficiaries", m_beneficiaries);
    form.field("billingAddress", m_billingAddress);
    form.field("issuer", m_issuer);
    form.field("creditor", m_creditor);
}

} // namespace molvan
