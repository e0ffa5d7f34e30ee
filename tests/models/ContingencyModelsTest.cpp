#include "ModelTestSupport.h"

#include "models/session/PaymentContingencies.h"

using namespace molvan;
using namespace molvan::test;

namespace {
const std::string kCard = R"("type": "VISA", "encryptedNumber": "ENC", "partialFpan": false)";
const std::string kBank = R"("id": "B", "type": "CHECKING", "routingNumber": "R", "accountNumber": "A", "accountNumberShort": "S",
    "bankIdentifierCode": "C", "currencyCode": "EUR")";
} // namespace

TEST(PaymentContingenciesModel, MembersCountByPresence)
{
    const auto none = decodeOk<PaymentContingencies>(R"({"threeDomainSecure": null, "ThreeDomainSecure": {}})");
    EXPECT_TRUE(none.presentLabels().empty());

    const auto sca = decodeOk<PaymentContingencies>(R"({"strongCustomerAuthenticationRequired": {}})");
    ASSERT_TRUE(sca.strongCustomerAuthenticationRequired());
    EXPECT_FALSE(sca.strongCustomerAuthenticationRequired()->contextId());
    EXPECT_EQ(sca.presentLabels(), std::vector<std::string>{"Strong Auth"});

    const auto banking = decodeOk<PaymentContingencies>(
        R"({"needRealTimeBalanceForBankAccount": {"encryptedId": "two"}, "needConsentForBankAccountInfoRetrieval": {"encryptedId": "one"}})");
    EXPECT_EQ(banking.needConsentForBankAccountInfoRetrieval()->encryptedId(), "one");
    EXPECT_EQ(banking.needRealTimeBalanceForBankAccount()->encryptedId(), "two");
    EXPECT_EQ(banking.presentLabels(), (std::vector<std::string>{"Bank Consent", "Bank Balance"}));

    const auto cvv = decodeOk<PaymentContingencies>(
        R"({"confirmCreditCardCvvData": {"encryptedId": "E", "lastFourDigits": "", "type": "CHINA_UNION_PAY"}})");
    EXPECT_EQ(cvv.confirmCreditCardCvvData()->type(), CardIssuer::unionPay);
    EXPECT_EQ(cvv.confirmCreditCardCvvData()->lastFourDigits(), "");
}

TEST(PaymentContingenciesModel, DecodingRejections)
{
    expectRejected<PaymentContingencies>({
        {"member as text", R"({"threeDomainSecure": "yes"})", Kind::typeMismatch, "threeDomainSecure"},
        {"member as list", R"({"strongCustomerAuthenticationRequired": []})", Kind::typeMismatch, "strongCustomerAuthenticationRequired"},
        {"open banking without id", R"({"needConsentForBankAccountInfoRetrieval": {}})", Kind::keyNotFound,
            "needConsentForBankAccountInfoRetrieval.encryptedId"},
        {"open banking id as number", R"({"needRealTimeBalanceForBankAccount": {"encryptedId": 5}})", Kind::typeMismatch,
            "needRealTimeBalanceForBankAccount.encryptedId"},
        {"cvv issuer in lower case", R"({"confirmCreditCardCvvData": {"encryptedId": "E", "lastFourDigits": "1", "type": "visa"}})",
            Kind::dataCorrupted, "confirmCreditCardCvvData.type"},
        {"cvv without digits", R"({"confirmCreditCardCvvData": {"encryptedId": "E", "type": "VISA"}})", Kind::keyNotFound,
            "confirmCreditCardCvvData.lastFourDigits"},
        {"members in order", R"({"strongCustomerAuthenticationRequired": 1, "threeDSContingencyData": {}})", Kind::keyNotFound,
            "threeDSContingencyData.causeName"},
    });
}

TEST(ThreeDSContingencyModel, DecodesWithoutRequestParams)
{
    const auto tds = decodeOk<ThreeDomainSecureContingency>(R"({"encryptedId": ""})");
    EXPECT_EQ(tds.encryptedId(), "");
    EXPECT_TRUE(tds.requestParams().empty());
    EXPECT_FALSE(tds.status() || tds.method() || tds.experience() || tds.parameter() || tds.redirectUrl());

    const auto full = decodeOk<ThreeDomainSecureContingency>(R"({"status": "FAILURE", "encryptedId": "E",
        "redirectUrl": {"href": "https://acs.example.test/c"}, "method": "REDIRECT", "experience": "REDIRECT",
        "requestParams": {"PaReq": "abc", "TermUrl": "https://t.example.test/"}})");
    EXPECT_EQ(full.status(), APICallStatus::failure);
    EXPECT_EQ(full.method(), HTTPMethod::redirect);
    EXPECT_EQ(full.experience(), ThreeDSPaymentExperience::redirect);
    ASSERT_TRUE(full.redirectUrl());
    EXPECT_EQ(full.redirectUrl()->host(), "acs.example.test");
    EXPECT_EQ(full.requestParams().at("PaReq"), "abc");

    for (const char* link : {"null", "{}", R"({"href": null})", R"({"href": ""})"})
        EXPECT_FALSE(decodeOk<ThreeDomainSecureContingency>(std::string(R"({"encryptedId": "E", "redirectUrl": )") + link + "}").redirectUrl()) << link;
    EXPECT_TRUE(decodeOk<ThreeDomainSecureContingency>(R"({"encryptedId": "E", "requestParams": null})").requestParams().empty());

    expectRejected<ThreeDomainSecureContingency>({
        {"missing id", R"({})", Kind::keyNotFound, "encryptedId"},
        {"null id", R"({"encryptedId": null})", Kind::valueNotFound, "encryptedId"},
        {"status in lower case", R"({"status": "success", "encryptedId": "E"})", Kind::dataCorrupted, "status"},
        {"link as text", R"({"encryptedId": "E", "redirectUrl": "https://x"})", Kind::typeMismatch, "redirectUrl"},
        {"method in lower case", R"({"encryptedId": "E", "method": "post"})", Kind::dataCorrupted, "method"},
        {"experience not a way", R"({"encryptedId": "E", "experience": "POST"})", Kind::dataCorrupted, "experience"},
        {"parameter as number", R"({"encryptedId": "E", "parameter": 1})", Kind::typeMismatch, "parameter"},
        {"param not text", R"({"encryptedId": "E", "requestParams": {"a": 1}})", Kind::typeMismatch, "requestParams.a"},
    });
}

TEST(ThreeDSContingencyModel, DataResolutionCardAndContext)
{
    const auto onlyCause = decodeOk<ThreeDomainSecureResolutionContingency>(R"({"causeName": "C"})");
    EXPECT_FALSE(onlyCause.name());
    EXPECT_FALSE(onlyCause.resolution());
    EXPECT_FALSE(decodeOk<ThreeDomainSecureResolutionContingency>(R"({"causeName": "C", "resolution": null})").resolution());

    const auto data = decodeOk<ThreeDomainSecureResolutionContingency>(R"({"causeName": "C", "resolution": {"resolutionName": "R",
        "paymentCard": {"billingAddress": {"country": "DE", "fullAddress": "x"}, "type": "MASTER_CARD", "encryptedNumber": "E",
                        "partialFpan": true, "expireMonth": "07", "cardProductClass": "CREDIT"},
        "contingencyContext": {"referenceId": "REF", "source": "MOLVAN_RISK", "reason": "MOLVAN_POLICY",
                               "deviceDataCollectionUrl": {"href": "https://ddc.example.test/"},
                               "jwtSpecification": {"jwtIssuer": "i", "jwtOrgUnitId": "o", "jwtDuration": "d"}}}})");
    const auto& card = *data.resolution()->paymentCard();
    EXPECT_EQ(card.type(), CardIssuer::masterCard);
    EXPECT_EQ(card.expireMonth(), "07");
    EXPECT_TRUE(card.partialFpan());
    EXPECT_EQ(card.cardProductClass(), FundingInstrumentSubType::credit);
    ASSERT_TRUE(card.billingAddress());
    EXPECT_EQ(card.billingAddress()->fullAddress(), "x");
    EXPECT_FALSE(card.billingAddress()->addressID());
    const auto& context = *data.resolution()->contingencyContext();
    EXPECT_EQ(context.source(), ThreeDSContingencySourceType::molvanRisk);
    EXPECT_EQ(context.reason(), ThreeDSContingencyReasonType::molvanPolicy);
    EXPECT_TRUE(context.deviceDataCollectionUrl());
    EXPECT_FALSE(context.jwtSpecification()->type());

    // The product class is read through the API's upper-case texts; anything else reads as absent.
    for (const char* text : {"credit", "Credit", "SOMETHING_NEW"}) {
        const auto other = decodeOk<ThreeDSPaymentCardData>("{" + kCard + R"(, "cardProductClass": ")" + text + "\"}");
        EXPECT_FALSE(other.cardProductClass()) << text;
    }
    EXPECT_EQ(decodeOk<ThreeDSPaymentCardData>("{" + kCard + R"(, "cardProductClass": "MOLVAN"})").cardProductClass(),
        FundingInstrumentSubType::provider);
}

TEST(ThreeDSContingencyModel, DecodingRejectionsFollowReadOrder)
{
    expectRejected<ThreeDomainSecureResolutionContingency>({
        {"resolution without name", R"({"causeName": "C", "resolution": {}})", Kind::keyNotFound, "resolution.resolutionName"},
        {"resolution before cause", R"({"resolution": {"type": 1}})", Kind::typeMismatch, "resolution.type"},
        {"null cause", R"({"causeName": null})", Kind::valueNotFound, "causeName"},
        {"name as number", R"({"name": 1, "causeName": "C"})", Kind::typeMismatch, "name"},
        {"card before context", R"({"causeName": "C", "resolution": {"contingencyContext": {}, "paymentCard": {}}})", Kind::keyNotFound,
            "resolution.paymentCard.type"},
    });
    expectRejected<ThreeDSPaymentCardData>({
        {"missing partial flag", R"({"type": "VISA", "encryptedNumber": "E"})", Kind::keyNotFound, "partialFpan"},
        {"partial flag as text", R"({"type": "VISA", "encryptedNumber": "E", "partialFpan": "false"})", Kind::typeMismatch, "partialFpan"},
        {"issuer misspelt", R"({"type": "MASTERCARD", "encryptedNumber": "E", "partialFpan": true})", Kind::dataCorrupted, "type"},
        {"year as number", "{" + kCard + R"(, "expireYear": 2030})", Kind::typeMismatch, "expireYear"},
        {"product class as number", "{" + kCard + R"(, "cardProductClass": 1})", Kind::typeMismatch, "cardProductClass"},
        {"billing address first", R"({"billingAddress": {"isSelected": 1}, "type": 5})", Kind::typeMismatch, "billingAddress.isSelected"},
    });
    expectRejected<ThreeDSContingencyContextData>({
        {"missing reference", R"({})", Kind::keyNotFound, "referenceId"},
        {"source in lower case", R"({"referenceId": "R", "source": "card"})", Kind::dataCorrupted, "source"},
        {"link as text", R"({"referenceId": "R", "deviceDataCollectionUrl": "https://x"})", Kind::typeMismatch, "deviceDataCollectionUrl"},
        {"token spec first", R"({"jwtSpecification": {"jwtIssuer": "i", "jwtOrgUnitId": "o", "jwtDuration": null}})", Kind::valueNotFound,
            "jwtSpecification.jwtDuration"},
    });
}

TEST(BankAccountModel, BeneficiariesAndNestedRecords)
{
    const auto plain = decodeOk<BankAccount>("{" + kBank + "}");
    EXPECT_EQ(plain.type(), BankAccountType::checking);
    EXPECT_FALSE(plain.storedBeneficiaries());
    EXPECT_TRUE(plain.beneficiaries().empty());
    EXPECT_FALSE(plain.nickname() || plain.billingAddress() || plain.issuer() || plain.creditor());

    const auto emptyList = decodeOk<BankAccount>("{" + kBank + R"(, "beneficiaries": []})");
    EXPECT_TRUE(emptyList.storedBeneficiaries());
    EXPECT_NE(emptyList, plain); // absent and empty stay apart in the record

    const auto full = decodeOk<BankAccount>("{" + kBank + R"(, "type": "UNKNOWN", "beneficiaries": [{"fullName": "Z"}, {"fullName": "A"}],
        "issuer": {"name": "N", "city": "C", "country": "DE", "branchLocation": null},
        "creditor": {"id": "CR", "name": "Shop", "address": {"country": "DE", "fullAddress": "x"}}})");
    EXPECT_EQ(full.type(), BankAccountType::unknown);
    ASSERT_EQ(full.beneficiaries().size(), 2u);
    EXPECT_EQ(full.beneficiaries()[0].fullName(), "Z");
    EXPECT_FALSE(full.issuer()->branchLocation());
    EXPECT_EQ(full.creditor()->address().country(), "DE");
}

TEST(BankAccountModel, DecodingRejections)
{
    expectRejected<BankAccount>({
        {"missing id", R"({"type": "CHECKING"})", Kind::keyNotFound, "id"},
        {"type in lower case", R"({"id": "B", "type": "checking"})", Kind::dataCorrupted, "type"},
        {"missing type", R"({"id": "B"})", Kind::keyNotFound, "type"},
        {"account number as number", R"({"id": "B", "type": "CHECKING", "routingNumber": "R", "accountNumber": 1234})",
            Kind::typeMismatch, "accountNumber"},
        {"beneficiaries not a list", "{" + kBank + R"(, "beneficiaries": {}})", Kind::typeMismatch, "beneficiaries"},
        {"null beneficiary", "{" + kBank + R"(, "beneficiaries": [{"fullName": "A"}, null]})", Kind::valueNotFound, "beneficiaries[1]"},
        {"beneficiary without name", "{" + kBank + R"(, "beneficiaries": [{}]})", Kind::keyNotFound, "beneficiaries[0].fullName"},
        {"billing address without full text", "{" + kBank + R"(, "billingAddress": {"country": "DE"}})", Kind::keyNotFound,
            "billingAddress.fullAddress"},
        {"issuer without city", "{" + kBank + R"(, "issuer": {"name": "N", "country": "DE"}})", Kind::keyNotFound, "issuer.city"},
        {"creditor without address", "{" + kBank + R"(, "creditor": {"id": "C", "name": "N"}})", Kind::keyNotFound, "creditor.address"},
        {"creditor with null address", "{" + kBank + R"(, "creditor": {"id": "C", "name": "N", "address": null}})", Kind::valueNotFound,
            "creditor.address"},
    });
}
