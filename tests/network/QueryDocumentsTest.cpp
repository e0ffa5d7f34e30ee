#include "network/CheckoutCompleteQuery.h"
#include "network/CheckoutFinishQuery.h"
#include "network/ClientConfigQuery.h"
#include "network/CurrencyConversionQuery.h"
#include "network/EligibilityQuery.h"
#include "network/LsatUpgradeQuery.h"
#include "network/RTDBSessionTokenQuery.h"
#include "network/UserCheckoutQuery.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>

using namespace molvan;

namespace {

std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// Every "  "-indented line of a layout-rule document: indentation grows by two only after " {", and every
// "}" closes the line above's level.
void expectLayoutRule(const std::string& document)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : document + "\n") {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    std::size_t depth = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const std::size_t indent = l.find_first_not_of(' ');
        if (l.substr(indent) == "}") {
            EXPECT_EQ(indent, depth * 2) << "line " << i;
            if (depth == 0) {
                EXPECT_EQ(i, lines.size() - 1) << "the root closes last";
            } else {
                --depth;
            }
            continue;
        }
        EXPECT_EQ(indent, (depth + 1) * 2) << "line " << i << ": " << l;
        if (l.ends_with(" {"))
            ++depth;
        if (l.find("image(size: L, type: png)") == std::string::npos) {
            EXPECT_EQ(l.find(','), std::string::npos) << "no commas but between image's arguments";
        }
    }
}

} // namespace

TEST(QueryDocuments, FixedTextsAreExact)
{
    struct Case {
        std::string name;
        std::string text;
        std::size_t length;
        std::string expected;
    };
    const std::vector<Case> cases {
        {"state poll", CheckoutCompleteQuery("c", "a", "p").query(), 105,
            "query GET_USER_AND_CHECKOUT_SESSION($token: String!) {\n  checkoutSession(token: $token) {\n    state\n  }\n}"},
        {"currency conversion", CurrencyConversionQuery("c", "a", "p", "VENDOR").query(), 206,
            "mutation UPDATE_CURRENCY_CONVERSION(\n  $token: String!\n  $conversionType: CheckoutCurrencyConversionType!\n) {\n  updateCurrencyConversionType(token: $token, conversionType: $conversionType) {\n    state\n  }\n}"},
        {"client config", ClientConfigQuery("c", "p").query(), 127,
            "mutation UpdateClientConfig(\n  $token: String!\n) {\n  updateClientConfig(\n    token: $token\n    userExperienceFlow: NATIVE\n  )\n}"},
        {"token upgrade", LsatUpgradeQuery("c", "a", "p", "l").query(), 244,
            "mutation UPGRADE_LOW_SCOPED_ACCESS_TOKEN(\n  $token: String!\n  $buyerAccessToken: String!\n  $merchantLSAT: String!\n) {\n  upgradeLowScopeAccessToken (\n    token: $token\n    buyerAccessToken: $buyerAccessToken\n    merchantLSAT: $merchantLSAT\n  )\n}"},
        {"eligibility", EligibilityQuery("c", "a", "p", "b", "v", "f", "USD", "s", "iOS").query(), 512,
            "query callmobilesdkeligibility(\n  $token: String,\n  $buyerAccessToken: String,\n  $nativeAppVersion: String,\n  $fundingSource: String,\n  $currency: String,\n  $buttonSessionID: String,\n  $os: String\n) {\n  mobileSDKEligibility(\n    token: $token,\n    buyerAccessToken: $buyerAccessToken,\n    nativeAppVersion: $nativeAppVersion,\n    fundingSource: $fundingSource,\n    currency: $currency,\n    buttonSessionID: $buttonSessionID,\n    os: $os\n  ) {\n    molvan {\n      eligibility,\n      ineligibilityReason\n    }\n  }\n}"},
        {"session token", RTDBSessionTokenQuery("uid", "c", "a").query(), 171,
            "query GetFireBaseSessionToken($sessionUID: String!) {\n      firebase\n      {\n          auth(sessionUID: $sessionUID) {\n              sessionToken\n          }\n      }\n    }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
        EXPECT_EQ(c.text.size(), c.length);
    }
}

TEST(QueryDocuments, CheckoutSessionDocumentFollowsItsTreeAndLayout)
{
    const std::string& doc = UserCheckoutQuery::document();
    EXPECT_EQ(doc.size(), 5194u);
    EXPECT_EQ(lineCount(doc), 277u);
    EXPECT_FALSE(doc.ends_with("\n"));
    EXPECT_TRUE(doc.starts_with("query GET_USER_AND_CHECKOUT_SESSION($token: String!) {\n  user {\n    name {\n      fullName\n"));
    // user comes before the session, without arguments.
    EXPECT_LT(doc.find("\n  user {\n"), doc.find("\n  checkoutSession(token: $token) {\n"));
    EXPECT_NE(doc.find("\n        image(size: L, type: png) {\n          url {\n            href\n"), std::string::npos);
    EXPECT_TRUE(doc.ends_with("      strongCustomerAuthenticationRequired {\n        contextId\n      }\n    }\n  }\n}"));
    expectLayoutRule(doc);
    EXPECT_EQ(UserCheckoutQuery("c", "a", "p").query(), doc);
}

TEST(QueryDocuments, BothCheckoutSessionOperationsCarryOnlyThePayToken)
{
    for (const NetworkQuery& q : std::initializer_list<NetworkQuery> {UserCheckoutQuery("client", "access", ""),
             CheckoutCompleteQuery("client", "access", "")}) {
        EXPECT_EQ(q.variables(), (QueryVariables {{"token", ""}}));
        EXPECT_TRUE(q.query().starts_with("query GET_USER_AND_CHECKOUT_SESSION($token: String!) {"));
        EXPECT_EQ(q.authToken(), "access");
        EXPECT_FALSE(q.debugId().has_value());
    }
}

TEST(QueryDocuments, ApprovePaymentWithoutConversion)
{
    CheckoutFinishQuery q("client", "access", "EC-1", "PLAN-1", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(q.query(),
        "mutation APPROVE_PAYMENT(\n  \n    $token: String!\n  $selectedPlanId: String!\n) {\n  approvePayment(\n      token: $token\n  selectedPlanId: $selectedPlanId\n  ) {\n    state\n    cart {\n      paymentId\n      billingToken\n      cartId\n      returnUrl {\n        href\n      }\n    }\n    buyer {\n      userId\n    }\n  }\n  \n}");
    EXPECT_EQ(q.query().size(), 311u);
    EXPECT_EQ(q.variables(), (QueryVariables {{"token", "EC-1"}, {"selectedPlanId", "PLAN-1"}}));
}

TEST(QueryDocuments, ApprovePaymentWithConversionAndEveryId)
{
    CurrencyConversionQuery conversion("client", "access", "EC-1", "VENDOR");
    CheckoutFinishQuery q("client", "access", "EC-1", "PLAN-1", "ADDR-1", "FO-1", "ADDR-2", conversion);
    EXPECT_EQ(q.variables(),
        (QueryVariables {{"token", "EC-1"}, {"selectedPlanId", "PLAN-1"}, {"selectedAddressId", "ADDR-1"},
            {"preferredFundingOptionId", "FO-1"}, {"preferredShippingAddressId", "ADDR-2"}, {"conversionType", "VENDOR"}}));
    EXPECT_EQ(q.query(),
        "mutation APPROVE_PAYMENT(\n  $conversionType: CheckoutCurrencyConversionType!\n"
        "    $token: String!\n  $selectedPlanId: String!\n  $selectedAddressId: String!\n"
        "  $preferredFundingOptionId: String!\n  $preferredShippingAddressId: String!\n) {\n  approvePayment(\n"
        "      token: $token\n  selectedPlanId: $selectedPlanId\n  selectedAddressId: $selectedAddressId\n"
        "  preferredFundingOptionId: $preferredFundingOptionId\n"
        "  preferredShippingAddressId: $preferredShippingAddressId\n  ) {\n    state\n    cart {\n      paymentId\n"
        "      billingToken\n      cartId\n      returnUrl {\n        href\n      }\n    }\n    buyer {\n      userId\n"
        "    }\n  }\n  updateCurrencyConversionType(\n  token: $token,\n  conversionType: $conversionType\n) {\n"
        "  state\n}\n}");
    // The conversion type is declared, never passed to approvePayment.
    EXPECT_EQ(q.query().find("conversionType: $conversionType\n  ) {"), std::string::npos);
}

TEST(QueryDocuments, ApprovePaymentIgnoresAConversionQueryWithoutAType)
{
    CurrencyConversionQuery conversion("client", "access", "EC-1", "MOLVAN");
    conversion.setVariables({{"token", "EC-1"}});
    CheckoutFinishQuery q("client", "access", "EC-1", "PLAN-1", std::nullopt, "FO-1", std::nullopt, conversion);
    EXPECT_FALSE(q.variables().contains("conversionType"));
    EXPECT_EQ(q.query().find("updateCurrencyConversionType"), std::string::npos);
    // Declarations and arguments name the same variables in the same order.
    std::regex decl(R"(\$(\w+): String!)"), arg(R"(\n\s+(\w+): \$\w+)");
    std::vector<std::string> declared, passed;
    for (auto it = std::sregex_iterator(q.query().begin(), q.query().end(), decl); it != std::sregex_iterator(); ++it)
        declared.push_back((*it)[1]);
    for (auto it = std::sregex_iterator(q.query().begin(), q.query().end(), arg); it != std::sregex_iterator(); ++it)
        passed.push_back((*it)[1]);
    EXPECT_EQ(declared, (std::vector<std::string> {"token", "selectedPlanId", "preferredFundingOptionId"}));
    EXPECT_EQ(passed, declared);
}

TEST(QueryDocuments, VariablesOfTheOtherOperations)
{
    EXPECT_EQ(ClientConfigQuery("client", "EC-1").variables(), (QueryVariables {{"token", "EC-1"}}));
    EXPECT_EQ(ClientConfigQuery("client", "EC-1").authToken(), "");
    LsatUpgradeQuery lsat("client", "access", "EC-1", "lsat");
    EXPECT_EQ(lsat.variables(), (QueryVariables {{"token", "EC-1"}, {"buyerAccessToken", "access"}, {"merchantLSAT", "lsat"}}));
    EXPECT_EQ(lsat.authToken(), "access");
    EligibilityQuery eligibility("client", "header-token", "", "variable-token", "", "", "", "", "");
    EXPECT_EQ(eligibility.authToken(), "header-token");
    EXPECT_EQ(eligibility.variables().value("buyerAccessToken"), "variable-token");
    EXPECT_EQ(eligibility.variables().names(),
        (std::vector<std::string> {"token", "buyerAccessToken", "nativeAppVersion", "fundingSource", "currency",
            "buttonSessionID", "os"}));
    EXPECT_EQ(eligibility.eligibilityQuery(), eligibility.query());
    RTDBSessionTokenQuery session("", "client", "access");
    EXPECT_EQ(session.variables(), (QueryVariables {{"sessionUID", ""}}));
    EXPECT_EQ(session.sessionTokenQuery(), session.query());
}
