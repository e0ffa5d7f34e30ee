#include "network/CheckoutCompleteQuery.h"

namespace molvan {

CheckoutCompleteQuery::CheckoutCompleteQuery(std::string clientID, std::string authToken, std::string payToken)
    : NetworkQuery(std::move(clientID), std::move(authToken))
{
    setVariables({{"token", std::move(payToken)}});
    setQuery(document());
}

const std::string& CheckoutCompleteQuery::document()
{
    static const std::string text
        = "query GET_USER_AND_CHECKOUT_SESSION($token: String!) {\n  checkoutSession(token: $token) {\n    state\n  }\n}";
    return text;
}

} // namespace molvan
