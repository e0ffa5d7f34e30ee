#include "network/UserCheckoutQuery.h"

#include "network/SelectionTree.h"

namespace molvan {

namespace {

using F = SelectionTree::Field;

std::string buildDocument()
{
    const std::vector<F> amount {"currencyCode", "currencyFormat", "currencyFormatSymbolISOCurrency"};
    return SelectionTree::document("query GET_USER_AND_CHECKOUT_SESSION($token: String!)", {
        F("user", {
            F("name", {"fullName", "givenName", "familyName"}),
            F("locale", {"locale", "language", "culture", "directionality", "country"}),
            F("email", {"stringValue"}),
            F("profileImage(type: S)", {F("url", {"href"})}),
        }),
        F("checkoutSession(token: $token)", {
            F("shippingAddresses", {
                "addressId",
                F("name", {"fullName"}),
                "line1", "line2", "city", "state", "country", "postalCode", "fullAddress", "isPrimary", "isSelected",
                "isDefault",
            }),
            F("flags", {"allowChangePaymentMethod", "hideCartDetails", "isSignupEligible", "showMLCreditOffer",
                           "isChangeShippingAddressAllowed", "hideShipping", "isBillingAgreement"}),
            F("cart", {
                "intent", "cartId",
                F("items", {
                    "description", "name",
                    F("unitPrice", {"currencyFormatSymbolISOCurrency"}),
                    "quantity",
                    F("total", {"currencyFormatSymbolISOCurrency"}),
                    "details",
                }),
                F("amounts", {
                    F("handlingFee", {"currencyFormatSymbolISOCurrency"}),
                    F("insurance", {"currencyFormatSymbolISOCurrency"}),
                    F("shippingAndHandling", {"currencyFormatSymbolISOCurrency"}),
                    F("subtotal", {"currencyFormatSymbolISOCurrency"}),
                    F("tax", {"currencyFormatSymbolISOCurrency"}),
                    F("total", amount),
                }),
                F("cancelUrl", {"href"}),
                F("returnUrl", {"href"}),
                F("total", amount),
            }),
            F("creditMLCOffers", {
                "referenceId", "content",
                F("trackingDetails", {F("clickUrl", {"href"}), F("dismissUrl", {"href"})}),
            }),
            F("fundingOptions", {
                "id",
                F("fundingInstrument", {
                    "id", "name", "label", "type", "formattedType", "instrumentSubType", "lastDigits",
                    F("image(size: L, type: png)", {F("url", {"href"})}),
                    "isPreferred",
                }),
                F("plans", {F("soloPlan", {"id"}), F("splitPlans", {"id"})}),
                F("allPlans", {
                    "id",
                    F("fundingSources", {
                        F("fundingInstrument", {"id", "name"}),
                        "fundingMethodType",
                        F("amount", amount),
                    }),
                    F("backupFundingInstrument", {"id", "name", "label", "lastDigits"}),
                    F("currencyConversion", {
                        F("from", amount),
                        F("to", amount),
                        "feeRate", "spread", "type", "canChangeConversionType",
                        F("convertedAmount", {"currencyFormat", "currencyFormatSymbolISOCurrency"}),
                        "rate",
                    }),
                    "isSelected",
                }),
            }),
            "userAction",
            F("paymentContingencies", {
                F("threeDomainSecure", {
                    "status", "encryptedId",
                    F("redirectUrl", {"href"}),
                    "method", "parameter", "experience",
                }),
                F("threeDSContingencyData", {
                    "name", "causeName",
                    F("resolution", {
                        "type", "resolutionName",
                        F("paymentCard", {
                            "id", "type", "number", "encryptedNumber", "bankIdentificationNumber",
                            F("billingAddress", {"country", "fullAddress"}),
                            "expireYear", "expireMonth", "currencyCode", "cardProductClass", "partialFpan",
                        }),
                        F("contingencyContext", {
                            "source", "reason", "referenceId",
                            F("deviceDataCollectionUrl", {"href"}),
                            F("jwtSpecification", {"jwtIssuer", "jwtOrgUnitId", "type", "jwtDuration"}),
                        }),
                    }),
                }),
                F("confirmCreditCardCvvData", {"encryptedId", "lastFourDigits", "type"}),
                F("sepaMandateAcceptanceNeeded", {
                    "id", "nickname", "type", "routingNumber", "accountNumber", "accountNumberShort",
                    "bankIdentifierCode", "currencyCode",
                    F("beneficiaries", {"fullName"}),
                    F("billingAddress", {"country", "fullAddress"}),
                    F("issuer", {"name", "city", "country", "branchLocation"}),
                    F("creditor", {"id", "name", F("address", {"country", "fullAddress"})}),
                }),
                F("needConsentForBankAccountInfoRetrieval", {"encryptedId"}),
                F("needRealTimeBalanceForBankAccount", {"encryptedId"}),
                F("strongCustomerAuthenticationRequired", {"contextId"}),
            }),
        }),
    });
}

} // namespace

UserCheckoutQuery::UserCheckoutQuery(std::string clientID, std::string authToken, std::string payToken)
    : NetworkQuery(std::move(clientID), std::move(authToken))
{
    setVariables({{"token", std::move(payToken)}});
    setQuery(document());
}

const std::string& UserCheckoutQuery::document()
{
    static const std::string text = buildDocument();
    return text;
}

} // namespace molvan
