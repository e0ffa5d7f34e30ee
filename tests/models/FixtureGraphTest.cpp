#include "ModelTestSupport.h"

#include "models/core/TextForm.h"
#include "models/payload/CheckoutCompleteResult.h"
#include "models/payload/MolvanSessionTokenResponse.h"
#include "models/payload/UserCheckoutResult.h"

using namespace molvan;
using namespace molvan::test;

TEST(FixtureGraph, FullAnswerDecodesIntoTheWholeGraph)
{
    const auto result = decodeOk<UserCheckoutResult>(fixture("user-checkout-session.json"));
    EXPECT_TRUE(result.issues().empty());
    EXPECT_EQ(result.extensions().correlationID(), "corr-test-0001");

    const auto& user = *result.payload().user();
    EXPECT_EQ(user.fullName(), "Ann Lee");
    EXPECT_EQ(user.email(), "ann.lee@example.test");
    EXPECT_EQ(user.locale()->identifier(), "en_US");
    EXPECT_TRUE(user.imageURL());
    EXPECT_FALSE(user.userId()); // the payload query does not ask for it

    const auto& session = result.payload().session();
    EXPECT_FALSE(session.state());
    EXPECT_FALSE(session.buyer());
    EXPECT_EQ(session.payMode(), PayMode::continue_);
    EXPECT_TRUE(session.isChangePaymentMethodAllowed());
    EXPECT_TRUE(session.shouldShowProviderCreditOffer());
    ASSERT_EQ(session.shippingAddresses().size(), 2u);
    EXPECT_EQ(session.selectedAddress()->addressID(), "ADDR-TEST-2");
    EXPECT_EQ(session.shippingAddresses()[0].fullName(), "Ann Lee");

    const auto& cart = *session.cart();
    EXPECT_EQ(cart.cartID(), "EC-TEST-0000000001");
    EXPECT_EQ(cart.intent(), "SALE");
    ASSERT_EQ(cart.items().size(), 2u);
    EXPECT_EQ(cart.items()[0].quantity(), 2);
    EXPECT_EQ(cart.items()[0].total().currencyFormatSymbolISOCurrency(), "$24.00 USD");
    EXPECT_FALSE(cart.items()[1].itemDescription());
    EXPECT_TRUE(cart.insurance().isEmpty());
    EXPECT_EQ(cart.tax().currencyFormatSymbolISOCurrency(), "$2.20 USD");
    EXPECT_EQ(cart.total().currencyFormat(), "$35.70");
    EXPECT_EQ(cart.cancelURL()->host(), "shop.example.test");
    EXPECT_FALSE(cart.paymentID());

    ASSERT_EQ(session.creditOffers().size(), 1u);
    EXPECT_TRUE(session.creditOffers()[0].clickURL());
    EXPECT_FALSE(session.creditOffers()[0].impressionURL());

    ASSERT_EQ(session.fundingOptions().size(), 3u);
    const auto& card = session.fundingOptions()[0];
    EXPECT_EQ(card.fundingInstrument().type(), FundingInstrumentType::creditCard);
    EXPECT_EQ(card.fundingInstrument().subType(), FundingInstrumentSubType::credit);
    EXPECT_EQ(session.preferredFundingOption(), &card);
    ASSERT_NE(session.selectedPlan(), nullptr);
    EXPECT_EQ(session.selectedPlan()->id(), "PLAN-TEST-CARD");
    const auto& conversion = *session.selectedPlan()->currencyConversion();
    EXPECT_EQ(conversion.type(), CurrencyConversionType::provider);
    EXPECT_TRUE(conversion.canChangeConversionType());
    EXPECT_EQ(conversion.from().currencyCode(), "EUR");
    EXPECT_EQ(conversion.converted().currencyFormat(), "€33.10");

    const auto& bank = session.fundingOptions()[1];
    EXPECT_EQ(bank.fundingInstrument().type(), FundingInstrumentType::bankAccount);
    ASSERT_EQ(bank.plans().splitPlans().size(), 1u);
    const Plan* split = bank.planWithId(*bank.plans().splitPlans()[0].id());
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(split->fundingSources().size(), 2u);
    EXPECT_EQ(split->fundingSources()[0].fundingInstrument()->name(), "BALANCE");
    EXPECT_EQ(bank.allPlans()[0].backupFundingInstrument()->lastDigits(), "1111");

    const auto& balance = session.fundingOptions()[2];
    EXPECT_EQ(balance.fundingInstrument().type(), FundingInstrumentType::providerBalance);
    EXPECT_EQ(balance.fundingInstrument().subType(), FundingInstrumentSubType::provider);
    EXPECT_TRUE(balance.plans().splitPlans().empty());
}

TEST(FixtureGraph, ContingencyAnswerDecodesEveryMember)
{
    const auto result = decodeOk<UserCheckoutResult>(fixture("user-checkout-contingencies.json"));
    const auto& contingencies = *result.payload().session().paymentContingencies();
    EXPECT_EQ(contingencies.threeDomainSecure()->method(), HTTPMethod::post);
    EXPECT_TRUE(contingencies.threeDomainSecure()->requestParams().empty());
    const auto& card = *contingencies.threeDSContingencyData()->resolution()->paymentCard();
    EXPECT_EQ(card.cardProductClass(), FundingInstrumentSubType::credit);
    EXPECT_EQ(card.billingAddress()->country(), "DE");
    const auto& account = *contingencies.sepaMandateAcceptanceNeeded();
    EXPECT_EQ(account.beneficiaries().size(), 2u);
    EXPECT_EQ(account.creditor()->address().fullAddress(), "Marktplatz 2, Hamburg");
    EXPECT_EQ(result.payload().session().payMode(), PayMode::payNow);
}

// Debug dumps of records never carry tokens, card or account numbers, or e-mail addresses in the clear.
TEST(FixtureGraph, TextFormsRedactSecrets)
{
    const std::string payload = models::toString(decodeOk<UserCheckoutResult>(fixture("user-checkout-session.json")));
    const std::string contingencies = models::toString(decodeOk<UserCheckoutResult>(fixture("user-checkout-contingencies.json")));
    const std::string approve = models::toString(decodeOk<CheckoutCompleteResult>(fixture("approve-payment.json")));
    const std::string token = models::toString(decodeOk<MolvanSessionTokenResponse>(fixture("session-token.json")));

    for (const std::string* text : {&payload, &contingencies, &approve, &token}) {
        for (const char* secret : {"EC-TEST-0000000001", "EC-TEST-0000000002", "ann.lee@example.test", "PAYID-TEST-0000000001",
                 "PAYER-TEST-0001", "5555555555554444", "ENC-TEST-PAN-0001", "ENC-TEST-3DS-0001", "ENC-TEST-CVV-0001",
                 "DE00TEST0000000000001234", "TESTROUT0001", "TESTDEFFXXX", "ENC-TEST-OB-0001", "rtdb-session-token-TEST-0001",
                 "token=EC"}) {
            EXPECT_EQ(text->find(secret), std::string::npos) << secret << " in " << *text;
        }
    }
    // What stays readable: structure, kinds, correlation IDs, the redacted tails.
    EXPECT_NE(payload.find("correlationID: \"corr-test-0001\""), std::string::npos);
    EXPECT_NE(payload.find("\"***0001\""), std::string::npos) << payload;
    EXPECT_NE(payload.find("a***@example.test"), std::string::npos);
    EXPECT_NE(contingencies.find("\"****1234\""), std::string::npos);
    EXPECT_NE(payload.find("instrumentType: CREDIT_CARD"), std::string::npos);
    EXPECT_NE(token.find("sessionToken: \"***\""), std::string::npos);
}

TEST(FixtureGraph, RedactionForms)
{
    using models::Redact;
    using models::redacted;
    EXPECT_EQ(redacted("EC-TEST-0000000001", Redact::token), "***0001");
    EXPECT_EQ(redacted("short", Redact::token), "***");
    EXPECT_EQ(redacted("anything", Redact::secret), "***");
    EXPECT_EQ(redacted("4111111111111111", Redact::number), "****1111");
    EXPECT_EQ(redacted("1234", Redact::number), "****");
    EXPECT_EQ(redacted("ann@example.test", Redact::email), "a***@example.test");
    EXPECT_EQ(redacted("not-an-email", Redact::email), "***");
    EXPECT_EQ(redacted("https://x.example.test/r?token=EC-1#euat=abc", Redact::url), "https://x.example.test/r?…");
}
