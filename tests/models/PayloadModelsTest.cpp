#include "ModelTestSupport.h"

#include "models/payload/CheckoutCompleteResult.h"
#include "models/payload/MolvanSessionTokenResponse.h"
#include "models/payload/StartupResponses.h"
#include "models/payload/UserCheckoutResult.h"

using namespace molvan;
using namespace molvan::test;

namespace {
// A whole user-and-checkout-session answer around a session object.
std::string answer(const std::string& session, const std::string& extensions = "{}")
{
    return R"({"data": {"checkoutSession": )" + session + R"(}, "extensions": )" + extensions + "}";
}
const std::string kOneOption = R"([{"fundingInstrument": {}, "plans": {"soloPlan": {}}}])";
const std::string kOneAddress = R"([{"addressId": "A"}])";
} // namespace

TEST(LinkModels, LinksImagesAndExtensions)
{
    EXPECT_EQ(decodeOk<GQLGenericURL>("{}"), decodeOk<GQLGenericURL>(R"({"href": null})"));
    const auto noUrl = decodeOk<GQLImage>("{}");
    EXPECT_EQ(noUrl, decodeOk<GQLImage>(R"({"url": null})"));
    EXPECT_NE(noUrl, decodeOk<GQLImage>(R"({"url": {}})"));

    const auto extensions = decodeOk<GQLExtensions>(R"({"developerNotes": null})");
    EXPECT_TRUE(extensions.developerNotes().empty());
    EXPECT_FALSE(extensions.correlationID());
    EXPECT_EQ(extensions, decodeOk<GQLExtensions>("{}"));
    EXPECT_NE(decodeOk<GQLExtensions>(R"({"developerNotes": ["a", "b"]})"), decodeOk<GQLExtensions>(R"({"developerNotes": ["b", "a"]})"));

    expectRejected<GQLExtensions>({
        {"correlation id as number", R"({"correlationId": 1})", Kind::typeMismatch, "correlationId"},
        {"notes not a list", R"({"developerNotes": "n"})", Kind::typeMismatch, "developerNotes"},
        {"null note", R"({"developerNotes": ["a", null]})", Kind::valueNotFound, "developerNotes[1]"},
        {"id read first", R"({"developerNotes": 1, "correlationId": 2})", Kind::typeMismatch, "correlationId"},
    });
    expectRejected<GQLImage>({{"url as text", R"({"url": "https://x"})", Kind::typeMismatch, "url"}});
    expectRejected<GQLGenericURL>({{"href as number", R"({"href": 1})", Kind::typeMismatch, "href"}});
}

TEST(BuyerModel, DerivedAnswers)
{
    const auto empty = decodeOk<User>("{}");
    EXPECT_FALSE(empty.userId() || empty.givenName() || empty.familyName() || empty.fullName() || empty.email());
    EXPECT_FALSE(empty.locale());
    EXPECT_FALSE(empty.imageURL());

    const auto buyer = decodeOk<User>(R"({"name": {"givenName": "Ann"}, "email": {"stringValue": null},
        "locale": {"locale": "", "directionality": "RTL"}, "profileImage": {"url": {"href": "https://img.example.test/a.png"}}})");
    EXPECT_EQ(buyer.givenName(), "Ann");
    EXPECT_FALSE(buyer.familyName());
    EXPECT_FALSE(buyer.email());
    ASSERT_TRUE(buyer.locale()); // any identifier text, the empty one included
    EXPECT_EQ(buyer.locale()->identifier(), "");
    EXPECT_EQ(buyer.storedLocale()->directionality(), GQLLocale::Directionality::rtl);
    ASSERT_TRUE(buyer.imageURL());
    EXPECT_EQ(buyer.imageURL()->text(), "https://img.example.test/a.png");

    EXPECT_FALSE(decodeOk<User>(R"({"locale": {"language": "en", "country": "US"}})").locale());
    for (const char* href : {"null", R"("")", R"("a b")"})
        EXPECT_FALSE(decodeOk<User>(std::string(R"({"profileImage": {"url": {"href": )") + href + "}}}").imageURL()) << href;

    EXPECT_NE(decodeOk<User>(R"({"locale": {"directionality": "LTR"}})"), decodeOk<User>(R"({"locale": {"directionality": "RTL"}})"));
    EXPECT_EQ(decodeOk<User>(R"({"name": {}})"), decodeOk<User>(R"({"name": {"fullName": null}})"));
    EXPECT_NE(decodeOk<User>(R"({"name": {}})"), empty);
}

TEST(BuyerModel, DecodingRejections)
{
    expectRejected<User>({
        {"user id as number", R"({"userId": 1})", Kind::typeMismatch, "userId"},
        {"e-mail as plain text", R"({"email": "ann@example.test"})", Kind::typeMismatch, "email"},
        {"direction in lower case", R"({"locale": {"directionality": "rtl"}})", Kind::dataCorrupted, "locale.directionality"},
        {"name part as number", R"({"name": {"familyName": 1}})", Kind::typeMismatch, "name.familyName"},
        {"language as number", R"({"locale": {"language": 1}})", Kind::typeMismatch, "locale.language"},
        {"locale as text", R"({"locale": "en_US"})", Kind::typeMismatch, "locale"},
        {"e-mail value as Boolean", R"({"email": {"stringValue": false}})", Kind::typeMismatch, "email.stringValue"},
        {"image link broken", R"({"profileImage": {"url": {"href": []}}})", Kind::typeMismatch, "profileImage.url.href"},
        // Keys are read name, profileImage, userId, locale, email.
        {"read order", R"({"email": 1, "userId": 2, "profileImage": 3})", Kind::typeMismatch, "profileImage"},
        {"name read first", R"({"profileImage": 1, "name": 2})", Kind::typeMismatch, "name"},
        {"locale before e-mail", R"({"email": 1, "locale": 2})", Kind::typeMismatch, "locale"},
    });
}

TEST(UserCheckoutResultModel, EnvelopeRules)
{
    const auto noUser = decodeOk<UserCheckoutResult>(R"({"data": {"user": null, "checkoutSession": {}}, "extensions": {}, "errors": [{"message": "x"}]})");
    EXPECT_FALSE(noUser.payload().user());
    EXPECT_TRUE(noUser.payload().session().fundingOptions().empty());

    expectRejected<UserCheckoutResult>({
        {"no extensions", R"({"data": {"checkoutSession": {}}})", Kind::keyNotFound, "extensions"},
        {"null extensions", R"({"data": {"checkoutSession": {}}, "extensions": null})", Kind::valueNotFound, "extensions"},
        {"null session", R"({"data": {"user": {}, "checkoutSession": null}, "extensions": {}})", Kind::valueNotFound, "data.checkoutSession"},
        {"no data", R"({"extensions": {}})", Kind::keyNotFound, "data"},
        {"data before extensions", R"({"data": 1, "extensions": 2})", Kind::typeMismatch, "data"},
        {"user before session", R"({"data": {"user": 1, "checkoutSession": 2}, "extensions": {}})", Kind::typeMismatch, "data.user"},
        {"broken contingency", answer(R"({"paymentContingencies": {"confirmCreditCardCvvData": {}}})"), Kind::keyNotFound,
            "data.checkoutSession.paymentContingencies.confirmCreditCardCvvData.encryptedId"},
    });

    EXPECT_NE(decodeOk<UserCheckoutResult>(answer("{}", R"({"correlationId": "a"})")),
        decodeOk<UserCheckoutResult>(answer("{}", R"({"correlationId": "b"})")));
}

TEST(UserCheckoutResultModel, TheFourChecksAndTheirIssueTexts)
{
    struct Row {
        const char* what;
        std::string session;
        std::vector<std::string> issues;
    };
    const std::vector<Row> table = {
        {"servable", R"({"fundingOptions": )" + kOneOption + R"(, "shippingAddresses": )" + kOneAddress + "}", {}},
        {"nothing at all", "{}", {"Financial Instruments", "Shipping Addresses"}},
        {"billing agreement without instruments",
            R"({"flags": {"isBillingAgreement": true}, "shippingAddresses": )" + kOneAddress + "}",
            {"Billing agreement", "Financial Instruments"}},
        {"hidden shipping needs no address", R"({"flags": {"hideShipping": true}, "fundingOptions": )" + kOneOption + "}", {}},
        {"shown shipping needs an address", R"({"flags": {"hideShipping": false}, "fundingOptions": )" + kOneOption + "}",
            {"Shipping Addresses"}},
        {"empty contingencies are no issue",
            R"({"fundingOptions": )" + kOneOption + R"(, "shippingAddresses": )" + kOneAddress
                + R"(, "paymentContingencies": {"threeDomainSecure": null}})",
            {}},
        {"strong authentication",
            R"({"fundingOptions": )" + kOneOption + R"(, "shippingAddresses": )" + kOneAddress
                + R"(, "paymentContingencies": {"strongCustomerAuthenticationRequired": {}}})",
            {"Contingencies: Strong Auth"}},
        {"labels in their fixed order, whatever the key order",
            R"({"flags": {"isBillingAgreement": true}, "paymentContingencies": {
                "needRealTimeBalanceForBankAccount": {"encryptedId": "b"},
                "threeDomainSecure": {"encryptedId": "t"},
                "confirmCreditCardCvvData": {"encryptedId": "c", "lastFourDigits": "1", "type": "VISA"}}})",
            {"Billing agreement", "Financial Instruments", "Shipping Addresses", "Contingencies: 3DS, Confirm CVV, Bank Balance"}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const auto result = decodeOk<UserCheckoutResult>(answer(row.session));
        EXPECT_EQ(result.issues(), row.issues);
    }

    const auto two = decodeOk<UserCheckoutResult>(answer(R"({"flags": {"isBillingAgreement": true}, "shippingAddresses": )" + kOneAddress + "}"));
    EXPECT_TRUE(two.isBillingAgreement());
    EXPECT_TRUE(two.hasNoAvailableFI());
    EXPECT_FALSE(two.hasNoAvailableShipping());
    EXPECT_EQ(UserCheckoutResult::fallbackReason(two.issues()), "native does not handle Billing agreement");
    EXPECT_EQ(UserCheckoutResult::fallbackMessage(two.issues()), "Issues: Billing agreement; Financial Instruments");
}

TEST(UserCheckoutResultModel, AllSevenContingencyLabels)
{
    const auto result = decodeOk<UserCheckoutResult>(fixture("user-checkout-contingencies.json"));
    EXPECT_EQ(result.unsupportedContingencies(),
        (std::vector<std::string>{"3DS", "3DS Data", "Confirm CVV", "Sepa Needed", "Bank Consent", "Bank Balance", "Strong Auth"}));
    EXPECT_EQ(result.issues(),
        std::vector<std::string>{"Contingencies: 3DS, 3DS Data, Confirm CVV, Sepa Needed, Bank Consent, Bank Balance, Strong Auth"});
}

TEST(CompletionModels, ApprovePaymentAnswer)
{
    const auto result = decodeOk<CheckoutCompleteResult>(fixture("approve-payment.json"));
    EXPECT_EQ(result.data().paymentID(), "PAYID-TEST-0000000001");
    EXPECT_EQ(result.data().session().cart()->paymentID(), result.data().paymentID());
    EXPECT_EQ(result.data().session().buyer()->userId(), "PAYER-TEST-0001");
    EXPECT_EQ(result.data().session().state(), CheckoutState::approved);
    EXPECT_EQ(result.extensions().correlationID(), "corr-test-0003");

    const auto noCart = decodeOk<CheckoutCompleteResult>(R"({"data": {"approvePayment": {}}, "extensions": {}})");
    EXPECT_FALSE(noCart.data().paymentID());
    EXPECT_FALSE(decodeOk<CheckoutCompleteResult>(R"({"data": {"approvePayment": {"cart": {"paymentId": null}}}, "extensions": {}})")
                     .data()
                     .paymentID());

    EXPECT_NE(decodeOk<CheckoutCompleteResult>(R"({"data": {"approvePayment": {}}, "extensions": {"developerNotes": ["a"]}})"), noCart);

    expectRejected<CheckoutCompleteResult>({
        {"null approve", R"({"data": {"approvePayment": null}, "extensions": {}})", Kind::valueNotFound, "data.approvePayment"},
        {"empty data", R"({"data": {}, "extensions": {}})", Kind::keyNotFound, "data.approvePayment"},
        {"no extensions", R"({"data": {"approvePayment": {}}})", Kind::keyNotFound, "extensions"},
        {"errors with null data", R"({"errors": [{}], "data": null, "extensions": {}})", Kind::valueNotFound, "data"},
        {"data before extensions", R"({"data": [], "extensions": 1})", Kind::typeMismatch, "data"},
        {"bad state", R"({"data": {"approvePayment": {"state": "DONE"}}, "extensions": {}})", Kind::dataCorrupted, "data.approvePayment.state"},
    });

    // The session stands directly under "data" here, so an "approvePayment" member is just ignored.
    const auto sessionResult = decodeOk<CheckoutSessionResult>(R"({"data": {"approvePayment": {"state": "X"}}, "extensions": {}})");
    EXPECT_FALSE(sessionResult.payload().state());
    EXPECT_TRUE(sessionResult.payload().fundingOptions().empty());
    expectRejected<CheckoutSessionResult>({
        {"no extensions", R"({"data": {}})", Kind::keyNotFound, "extensions"},
        {"bad session", R"({"data": {"state": "X"}, "extensions": {}})", Kind::dataCorrupted, "data.state"},
    });
}

TEST(CompletionModels, CheckoutStatePoll)
{
    EXPECT_EQ(decodeOk<CheckoutStateResult>(fixture("checkout-state.json")).state(), CheckoutState::approved);
    EXPECT_EQ(decodeOk<CheckoutStateResult>(R"({"data": {"checkoutSession": {"state": "PAYABLE"}}})").state(), CheckoutState::payable);
    // No state means "keep polling", not "approved".
    EXPECT_FALSE(decodeOk<CheckoutStateResult>(R"({"data": {"checkoutSession": {"state": null}}, "extensions": {}})").state());

    expectRejected<CheckoutStateResult>({
        {"no session", R"({"data": {}})", Kind::keyNotFound, "data.checkoutSession"},
        {"null data", R"({"data": null})", Kind::valueNotFound, "data"},
        {"unknown state", R"({"data": {"checkoutSession": {"state": "approved"}}})", Kind::dataCorrupted, "data.checkoutSession.state"},
    });
}

TEST(CompletionModels, CurrencyConversionSentAlone)
{
    const auto r = decodeOk<CurrencyConversionResult>(
        R"({"data": {"updateCurrencyConversionType": {"state": "PAYABLE"}}, "extensions": {"correlationId": "corr-cc"}})");
    EXPECT_EQ(r.state(), CheckoutState::payable);
    EXPECT_EQ(r.extensions().correlationID(), "corr-cc");
    EXPECT_FALSE(decodeOk<CurrencyConversionResult>(R"({"data": {"updateCurrencyConversionType": {}}})").extensions().correlationID());

    expectRejected<CurrencyConversionResult>({
        {"a whole session instead", R"({"data": {"checkoutSession": {}}, "extensions": {}})", Kind::keyNotFound,
            "data.updateCurrencyConversionType"},
        {"null update", R"({"data": {"updateCurrencyConversionType": null}})", Kind::valueNotFound, "data.updateCurrencyConversionType"},
        {"unknown state", R"({"data": {"updateCurrencyConversionType": {"state": "DONE"}}})", Kind::dataCorrupted,
            "data.updateCurrencyConversionType.state"},
    });
}

TEST(StartupResponseModels, TokenUpgradeAndClientConfig)
{
    EXPECT_TRUE(decodeOk<LSATResult>(fixture("lsat-upgrade.json")).upgradeLowScopeAccessToken());
    expectRejected<LSATResult>({
        {"no extensions", R"({"data": {"upgradeLowScopeAccessToken": false}})", Kind::keyNotFound, "extensions"},
        {"flag as number", R"({"data": {"upgradeLowScopeAccessToken": 1}, "extensions": {"correlationId": "c"}})", Kind::typeMismatch,
            "data.upgradeLowScopeAccessToken"},
        {"capital D", R"({"data": {"upgradeLowScopeAccessToken": true}, "extensions": {"correlationID": "c"}})", Kind::keyNotFound,
            "extensions.correlationId"},
    });

    for (const char* value : {"true", "3", "null", "{}", "[]"}) {
        const auto r = decodeOk<ClientConfigResponse>(std::string(R"({"data": {"updateClientConfig": )") + value
            + R"(}, "extensions": {"correlationId": "c"}})");
        EXPECT_FALSE(r.updateClientConfig()) << value;
    }
    EXPECT_FALSE(decodeOk<ClientConfigResponse>(R"({"data": {}, "extensions": {"correlationId": "c"}})").updateClientConfig());
    EXPECT_EQ(decodeOk<ClientConfigResponse>(fixture("client-config.json")).updateClientConfig(), "EC-TEST-0000000001");
    expectRejected<ClientConfigResponse>({
        {"null data", R"({"data": null, "extensions": {"correlationId": "c"}})", Kind::valueNotFound, "data"},
        {"no correlation id", R"({"data": {}, "extensions": {}})", Kind::keyNotFound, "extensions.correlationId"},
    });
}

TEST(StartupResponseModels, Eligibility)
{
    const auto ineligible = decodeOk<EligibilityResponse>(fixture("eligibility.json"));
    EXPECT_FALSE(ineligible.eligibility());
    EXPECT_EQ(ineligible.ineligibilityReason(), "buyer country not supported");

    // The reason is read only for an ineligible buyer, and may be absent.
    const auto wrap = [](const std::string& molvan, const std::string& extensions = R"({"correlationId": "c"})") {
        return R"({"data": {"mobileSDKEligibility": {"molvan": )" + molvan + R"(}}, "extensions": )" + extensions + "}";
    };
    EXPECT_TRUE(decodeOk<EligibilityResponse>(wrap(R"({"eligibility": true, "ineligibilityReason": null})")).eligibility());
    EXPECT_TRUE(decodeOk<EligibilityResponse>(wrap(R"({"eligibility": true, "ineligibilityReason": 5})")).eligibility());
    EXPECT_EQ(decodeOk<EligibilityResponse>(wrap(R"({"eligibility": false})")).ineligibilityReason(), "");
    EXPECT_NE(decodeOk<EligibilityResponse>(wrap(R"({"eligibility": true})", R"({"correlationId": "a"})")),
        decodeOk<EligibilityResponse>(wrap(R"({"eligibility": true})", R"({"correlationId": "b"})")));

    expectRejected<EligibilityResponse>({
        {"extensions opened first", wrap(R"({"eligibility": "true"})", "null"), Kind::valueNotFound, "extensions"},
        {"eligibility as text", wrap(R"({"eligibility": "true"})"), Kind::typeMismatch, "data.mobileSDKEligibility.molvan.eligibility"},
        {"eligibility as number", wrap(R"({"eligibility": 1})"), Kind::typeMismatch, "data.mobileSDKEligibility.molvan.eligibility"},
        {"reason as number when ineligible", wrap(R"({"eligibility": false, "ineligibilityReason": 5})"), Kind::typeMismatch,
            "data.mobileSDKEligibility.molvan.ineligibilityReason"},
        {"other provider key", R"({"data": {"mobileSDKEligibility": {"other": {}}}, "extensions": {"correlationId": "c"}})", Kind::keyNotFound,
            "data.mobileSDKEligibility.molvan"},
    });
}

TEST(StartupResponseModels, SessionToken)
{
    const auto token = decodeOk<MolvanSessionTokenResponse>(fixture("session-token.json"));
    EXPECT_EQ(token.data().firebase().authentication().sessionToken(), "rtdb-session-token-TEST-0001");
    EXPECT_EQ(token.extensions().correlationID(), "corr-test-0005");

    const auto other = decodeOk<MolvanSessionTokenResponse>(
        R"({"data": {"firebase": {"auth": {"sessionToken": "rtdb-session-token-TEST-0001"}}}, "extensions": {"correlationId": "x"}})");
    EXPECT_NE(token, other);
    EXPECT_EQ(token.data(), other.data());
    EXPECT_NE(std::hash<MolvanSessionTokenResponse>{}(token), std::hash<MolvanSessionTokenResponse>{}(other));
    EXPECT_EQ(decodeOk<MolvanSessionTokenResponse>(
                  R"({"data": {"firebase": {"auth": {"sessionToken": ""}}}, "extensions": {"correlationId": "x"}})")
                  .sessionToken(),
        "");

    expectRejected<MolvanSessionTokenResponse>({
        {"authentication key spelt out", R"({"data": {"firebase": {"authentication": {"sessionToken": "t"}}}, "extensions": {"correlationId": "c"}})",
            Kind::keyNotFound, "data.firebase.auth"},
        {"no extensions", R"({"data": {"firebase": {"auth": {"sessionToken": "t"}}}})", Kind::keyNotFound, "extensions"},
        {"capital D", R"({"data": {"firebase": {"auth": {"sessionToken": "t"}}}, "extensions": {"correlationID": "c"}})", Kind::keyNotFound,
            "extensions.correlationId"},
        {"null auth", R"({"data": {"firebase": {"auth": null}}, "extensions": {"correlationId": "c"}})", Kind::valueNotFound, "data.firebase.auth"},
    });
}
