#include "network/CurrencyConversionQuery.h"

namespace molvan {

CurrencyConversionQuery::CurrencyConversionQuery(
    std::string clientID, std::string authToken, std::string payToken, std::string conversionType)
    : NetworkQuery(std::move(clientID), std::move(authToken))
{
    setVariables({{"token", std::move(payToken)}, {"conversionType", std::move(conversionType)}});
    setQuery(document());
}

const std::string& CurrencyConversionQuery::document()
{
    static const std::string text = "mutation UPDATE_CURRENCY_CONVERSION(\n  $token: String!\n  $conversionType: "
                                    "CheckoutCurrencyConversionType!\n) {\n  updateCurrencyConversionType(token: $token, "
                                    "conversionType: $conversionType) {\n    state\n  }\n}";
    return text;
}

} // namespace molvan
