#include "models/funding/FundingInstrumentKinds.h"
#include "models/funding/ModelEnums.h"
#include "models/session/CheckoutSession.h"
#include "models/session/ThreeDSKinds.h"

#include <gtest/gtest.h>

using namespace molvan;

TEST(ModelEnumerations, RawTextsMatchExactly)
{
    EXPECT_EQ(rawValues(CardIssuer{}).fromRaw("DINERS"), CardIssuer::dinersClub);
    EXPECT_EQ(rawValues(CardIssuer{}).fromRaw("CHINA_UNION_PAY"), CardIssuer::unionPay);
    EXPECT_EQ(rawValues(CardIssuer{}).fromRaw("MASTER_CARD"), CardIssuer::masterCard);
    for (const char* text : {"dinersClub", "UNION_PAY", "MASTERCARD", "Visa"})
        EXPECT_FALSE(rawValues(CardIssuer{}).fromRaw(text)) << text;

    EXPECT_EQ(rawValues(FundingInstrumentSubType{}).fromRaw("MOLVAN_SPECIFIC_BALANCE"), FundingInstrumentSubType::molvanSpecific);
    EXPECT_EQ(rawValues(FundingInstrumentSubType{}).fromRaw("unknown"), FundingInstrumentSubType::unknown);
    EXPECT_FALSE(rawValues(FundingInstrumentSubType{}).fromRaw("UNKNOWN"));
    EXPECT_FALSE(rawValues(FundingInstrumentSubType{}).fromRaw("molvanSpecific"));
    EXPECT_FALSE(rawValues(FundingInstrumentType{}).fromRaw("MOLVAN_BALANCE"));
    EXPECT_EQ(rawValue(FundingInstrumentType::providerBalance), "providerBalance");

    EXPECT_EQ(rawValues(HTTPMethod{}).fromRaw("REDIRECT"), HTTPMethod::redirect);
    EXPECT_FALSE(rawValues(HTTPMethod{}).fromRaw("post"));
    EXPECT_EQ(rawValue(CurrencyConversionType::provider), "MOLVAN");
    EXPECT_FALSE(rawValues(CurrencyConversionType{}).fromRaw("molvan"));
    EXPECT_EQ(rawValues(CartIntent{}).fromRaw("AUTHORIZE"), CartIntent::authorize);
    EXPECT_FALSE(rawValues(CartIntent{}).fromRaw("authorize"));
    EXPECT_EQ(rawValues(BankAccountType{}).fromRaw("CHECKING"), BankAccountType::checking);
    EXPECT_EQ(rawValues(ThreeDSContingencySourceType{}).fromRaw("MOLVAN_RISK"), ThreeDSContingencySourceType::molvanRisk);
    EXPECT_EQ(rawValues(GQLUserAction{}).fromRaw("PAY_NOW"), GQLUserAction::payNow);
}

TEST(ModelEnumerations, CaseListsKeepDeclarationOrder)
{
    const auto issuers = rawValues(CardIssuer{}).allCases();
    ASSERT_EQ(issuers.size(), 16u);
    EXPECT_EQ(issuers.front(), CardIssuer::amex);
    EXPECT_EQ(issuers.back(), CardIssuer::ruPay);
    const auto subTypes = rawValues(FundingInstrumentSubType{}).allCases();
    ASSERT_EQ(subTypes.size(), 12u);
    EXPECT_EQ(subTypes[10], FundingInstrumentSubType::merchantSpecific);
    EXPECT_EQ(subTypes[11], FundingInstrumentSubType::unknown);
    const auto methods = rawValues(HTTPMethod{}).allCases();
    EXPECT_EQ(methods.front(), HTTPMethod::get);
    EXPECT_EQ(methods.back(), HTTPMethod::redirect);
    const auto conversions = rawValues(GQLCurrencyConversionType{}).allCases();
    EXPECT_EQ(conversions[0], GQLCurrencyConversionType::molvan);
    EXPECT_EQ(conversions[1], GQLCurrencyConversionType::vendor);
}

TEST(ModelEnumerations, WireKindsMapByPosition)
{
    const auto wire = rawValues(GQLFundingInstrumentSubType{}).allCases();
    const auto pub = rawValues(FundingInstrumentSubType{}).allCases();
    for (std::size_t i = 0; i < wire.size(); ++i)
        EXPECT_EQ(toPublic(wire[i]), pub[i]) << i;
    EXPECT_EQ(toPublic(GQLFundingInstrumentType::molvanBalance), FundingInstrumentType::providerBalance);
    EXPECT_EQ(toPublic(GQLFundingInstrumentType::molvanCredit), FundingInstrumentType::providerCredit);
    EXPECT_EQ(toPublic(GQLFundingInstrumentMethodType::echeck), FundingInstrumentMethodType::echeck);
    EXPECT_EQ(toPublic(GQLCurrencyConversionType::molvan), CurrencyConversionType::provider);
    EXPECT_EQ(toPublic(GQLCurrencyConversionType::vendor), CurrencyConversionType::vendor);
}

TEST(ModelEnumerations, PayModeAndLocalisationKeys)
{
    EXPECT_EQ(payModeFromRaw(0), PayMode::continue_);
    EXPECT_EQ(payModeFromRaw(1), PayMode::payNow);
    EXPECT_FALSE(payModeFromRaw(2));
    EXPECT_FALSE(payModeFromRaw(-1));
    EXPECT_EQ(rawValue(PayMode::payNow), 1);

    EXPECT_EQ(localizationKey(FundingInstrumentSubType::provider), "FUNDING_INSTRUMENT_BANK_LABEL");
    EXPECT_EQ(localizationKey(FundingInstrumentSubType::prepaid), "FUNDING_INSTRUMENT_PREPAID_LABEL");
    EXPECT_FALSE(localizationKey(FundingInstrumentSubType::merchant));
    EXPECT_FALSE(localizationKey(FundingInstrumentSubType::unknown));
}
