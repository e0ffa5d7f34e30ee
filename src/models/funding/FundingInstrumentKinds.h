#pragma once

// The public kinds of funding instruments and sources, card schemes and bank-account kinds, and the
// upper-case wire spellings the API uses for the first three.
//
// Every enumeration with text raw values has one table of raw texts, reached as rawValues(E{}):
//   rawValues(CardIssuer{}).fromRaw("DINERS");          // CardIssuer::dinersClub
//   rawValues(CardIssuer::visa).rawValue(CardIssuer::visa); // "VISA"
//   rawValues(CardIssuer{}).allCases();                 // amex ... ruPay
// Decoding from JSON matches the raw text exactly; an unknown text fails the document.

#include "platform/json/EnumTable.h"

#include <optional>
#include <string_view>

namespace molvan {

enum class FundingInstrumentType { bankAccount, creditCard, incentive, providerBalance, providerCredit, privateLabelCreditCard };

inline constexpr json::EnumTable<FundingInstrumentType, 6> kFundingInstrumentTypeRaw{{{
    {FundingInstrumentType::bankAccount, "bankAccount"},
    {FundingInstrumentType::creditCard, "creditCard"},
    {FundingInstrumentType::incentive, "incentive"},
    {FundingInstrumentType::providerBalance, "providerBalance"},
    {FundingInstrumentType::providerCredit, "providerCredit"},
    {FundingInstrumentType::privateLabelCreditCard, "privateLabelCreditCard"},
}}};
constexpr const auto& rawValues(FundingInstrumentType) { return kFundingInstrumentTypeRaw; }

enum class FundingInstrumentSubType {
    checking, savings, balance, credit, debit, provider, prepaid, merchant, incentive, molvanSpecific, merchantSpecific, unknown
};

inline constexpr json::EnumTable<FundingInstrumentSubType, 12> kFundingInstrumentSubTypeRaw{{{
    {FundingInstrumentSubType::checking, "checking"},
    {FundingInstrumentSubType::savings, "savings"},
    {FundingInstrumentSubType::balance, "balance"},
    {FundingInstrumentSubType::credit, "credit"},
    {FundingInstrumentSubType::debit, "debit"},
    {FundingInstrumentSubType::provider, "provider"},
    {FundingInstrumentSubType::prepaid, "prepaid"},
    {FundingInstrumentSubType::merchant, "merchant"},
    {FundingInstrumentSubType::incentive, "incentive"},
    {FundingInstrumentSubType::molvanSpecific, "MOLVAN_SPECIFIC_BALANCE"},
    {FundingInstrumentSubType::merchantSpecific, "MERCHANT_SPECIFIC_BALANCE"},
    {FundingInstrumentSubType::unknown, "unknown"},
}}};
constexpr const auto& rawValues(FundingInstrumentSubType) { return kFundingInstrumentSubTypeRaw; }

// The key of the localised word for a sub-type, for the seven that have one ("provider" takes the bank
// word); nothing for the others.
[[nodiscard]] std::optional<std::string_view> localizationKey(FundingInstrumentSubType subType);

enum class FundingInstrumentMethodType { instant, delayed, manual, echeck };

inline constexpr json::EnumTable<FundingInstrumentMethodType, 4> kFundingInstrumentMethodTypeRaw{{{
    {FundingInstrumentMethodType::instant, "instant"},
    {FundingInstrumentMethodType::delayed, "delayed"},
    {FundingInstrumentMethodType::manual, "manual"},
    {FundingInstrumentMethodType::echeck, "echeck"},
}}};
constexpr const auto& rawValues(FundingInstrumentMethodType) { return kFundingInstrumentMethodTypeRaw; }

enum class CardIssuer {
    amex, visa, masterCard, dinersClub, discover, maestro, jcb, cbNationale, cofinoga, cetelem, cofidis, elo, hiper, hipercard,
    unionPay, ruPay
};

inline constexpr json::EnumTable<CardIssuer, 16> kCardIssuerRaw{{{
    {CardIssuer::amex, "AMEX"},
    {CardIssuer::visa, "VISA"},
    {CardIssuer::masterCard, "MASTER_CARD"},
    {CardIssuer::dinersClub, "DINERS"},
    {CardIssuer::discover, "DISCOVER"},
    {CardIssuer::maestro, "MAESTRO"},
    {CardIssuer::jcb, "JCB"},
    {CardIssuer::cbNationale, "CB_NATIONALE"},
    {CardIssuer::cofinoga, "COFINOGA"},
    {CardIssuer::cetelem, "CETELEM"},
    {CardIssuer::cofidis, "COFIDIS"},
    {CardIssuer::elo, "ELO"},
    {CardIssuer::hiper, "HIPER"},
    {CardIssuer::hipercard, "HIPERCARD"},
    {CardIssuer::unionPay, "CHINA_UNION_PAY"},
    {CardIssuer::ruPay, "RUPAY"},
}}};
constexpr const auto& rawValues(CardIssuer) { return kCardIssuerRaw; }

enum class BankAccountType { businessChecking, businessSavings, checking, custom, normal, savings, unknown };

inline constexpr json::EnumTable<BankAccountType, 7> kBankAccountTypeRaw{{{
    {BankAccountType::businessChecking, "BUSINESS_CHECKING"},
    {BankAccountType::businessSavings, "BUSINESS_SAVINGS"},
    {BankAccountType::checking, "CHECKING"},
    {BankAccountType::custom, "CUSTOM"},
    {BankAccountType::normal, "NORMAL"},
    {BankAccountType::savings, "SAVINGS"},
    {BankAccountType::unknown, "UNKNOWN"},
}}};
constexpr const auto& rawValues(BankAccountType) { return kBankAccountTypeRaw; }

// --- The API's upper-case spellings; each maps to the public case in the same position. ---

enum class GQLFundingInstrumentType { bankAccount, creditCard, incentive, molvanBalance, molvanCredit, privateLabelCreditCard };

inline constexpr json::EnumTable<GQLFundingInstrumentType, 6> kGQLFundingInstrumentTypeRaw{{{
    {GQLFundingInstrumentType::bankAccount, "BANK_ACCOUNT"},
    {GQLFundingInstrumentType::creditCard, "CREDIT_CARD"},
    {GQLFundingInstrumentType::incentive, "INCENTIVE"},
    {GQLFundingInstrumentType::molvanBalance, "MOLVAN_BALANCE"},
    {GQLFundingInstrumentType::molvanCredit, "MOLVAN_CREDIT"},
    {GQLFundingInstrumentType::privateLabelCreditCard, "PRIVATE_LABEL_CREDIT_CARD"},
}}};
constexpr const auto& rawValues(GQLFundingInstrumentType) { return kGQLFundingInstrumentTypeRaw; }

enum class GQLFundingInstrumentSubType {
    checking, savings, balance, credit, debit, molvan, prepaid, merchant, incentive, molvanSpecific, merchantSpecific, unknown
};

inline constexpr json::EnumTable<GQLFundingInstrumentSubType, 12> kGQLFundingInstrumentSubTypeRaw{{{
    {GQLFundingInstrumentSubType::checking, "CHECKING"},
    {GQLFundingInstrumentSubType::savings, "SAVINGS"},
    {GQLFundingInstrumentSubType::balance, "BALANCE"},
    {GQLFundingInstrumentSubType::credit, "CREDIT"},
    {GQLFundingInstrumentSubType::debit, "DEBIT"},
    {GQLFundingInstrumentSubType::molvan, "MOLVAN"},
    {GQLFundingInstrumentSubType::prepaid, "PREPAID"},
    {GQLFundingInstrumentSubType::merchant, "MERCHANT"},
    {GQLFundingInstrumentSubType::incentive, "INCENTIVE"},
    {GQLFundingInstrumentSubType::molvanSpecific, "MOLVAN_SPECIFIC_BALANCE"},
    {GQLFundingInstrumentSubType::merchantSpecific, "MERCHANT_SPECIFIC_BALANCE"},
    {GQLFundingInstrumentSubType::unknown, "UNKNOWN"},
}}};
constexpr const auto& rawValues(GQLFundingInstrumentSubType) { return kGQLFundingInstrumentSubTypeRaw; }

enum class GQLFundingInstrumentMethodType { instant, delayed, manual, echeck };

inline constexpr json::EnumTable<GQLFundingInstrumentMethodType, 4> kGQLFundingInstrumentMethodTypeRaw{{{
    {GQLFundingInstrumentMethodType::instant, "INSTANT"},
    {GQLFundingInstrumentMethodType::delayed, "DELAYED"},
    {GQLFundingInstrumentMethodType::manual, "MANUAL"},
    {GQLFundingInstrumentMethodType::echeck, "ECHECK"},
}}};
constexpr const auto& rawValues(GQLFundingInstrumentMethodType) { return kGQLFundingInstrumentMethodTypeRaw; }

// Position-for-position mappings to the public enumerations (the tables are in the same order).
[[nodiscard]] constexpr FundingInstrumentType toPublic(GQLFundingInstrumentType wire)
{
    return static_cast<FundingInstrumentType>(static_cast<int>(wire));
}
[[nodiscard]] constexpr FundingInstrumentSubType toPublic(GQLFundingInstrumentSubType wire)
{
    return static_cast<FundingInstrumentSubType>(static_cast<int>(wire));
}
[[nodiscard]] constexpr FundingInstrumentMethodType toPublic(GQLFundingInstrumentMethodType wire)
{
    return static_cast<FundingInstrumentMethodType>(static_cast<int>(wire));
}

static_assert(kGQLFundingInstrumentTypeRaw.size() == kFundingInstrumentTypeRaw.size());
static_assert(kGQLFundingInstrumentSubTypeRaw.size() == kFundingInstrumentSubTypeRaw.size());
static_assert(kGQLFundingInstrumentMethodTypeRaw.size() == kFundingInstrumentMethodTypeRaw.size());

} // namespace molvan
