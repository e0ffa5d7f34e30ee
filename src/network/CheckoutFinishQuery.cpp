#include "network/CheckoutFinishQuery.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace molvan {

CheckoutFinishQuery::CheckoutFinishQuery(std::string clientID, std::string authToken, std::string payToken,
    std::string selectedPlanId, std::optional<std::string> selectedAddressId,
    std::optional<std::string> preferredFundingOptionId, std::optional<std::string> preferredShippingAddressId,
    const std::optional<CurrencyConversionQuery>& currencyConversionQuery)
    : NetworkQuery(std::move(clientID), std::move(authToken))
{
    QueryVariables vars {{"token", std::move(payToken)}, {"selectedPlanId", std::move(selectedPlanId)}};
    const std::pair<const char*, std::optional<std::string>*> optionals[] = {
        {"selectedAddressId", &selectedAddressId},
        {"preferredFundingOptionId", &preferredFundingOptionId},
        {"preferredShippingAddressId", &preferredShippingAddressId},
    };
    for (const auto& [name, value] : optionals) {
        if (*value)
            vars.set(name, **value);
        else
            vars.erase(name);
    }
    if (currencyConversionQuery)
        if (auto type = currencyConversionQuery->variables().value(m_conversionTypeKey))
            vars.set(m_conversionTypeKey, *type);
    setVariables(vars);
    setQuery(buildQuery(vars.names()));
}

std::string CheckoutFinishQuery::buildQuery(const std::vector<std::string>& keys) const
{
    const bool conversion = std::find(keys.begin(), keys.end(), m_conversionTypeKey) != keys.end();
    std::vector<std::string> names;
    std::copy_if(keys.begin(), keys.end(), std::back_inserter(names), [&](const std::string& k) { return k != m_conversionTypeKey; });

    auto joined = [&](auto line) {
        std::string out;
        for (std::size_t i = 0; i < names.size(); ++i)
            out += (i ? "\n" : "") + line(names[i]);
        return out;
    };

    std::string text = "mutation APPROVE_PAYMENT(\n  ";
    if (conversion)
        text += "$conversionType: CheckoutCurrencyConversionType!";
    text += "\n  ";
    text += joined([](const std::string& n) { return "  $" + n + ": String!"; });
    text += "\n) {\n  approvePayment(\n    ";
    text += joined([](const std::string& n) { return "  " + n + ": $" + n; });
    text += "\n  ) {\n    state\n    cart {\n      paymentId\n      billingToken\n      cartId\n      returnUrl {\n"
            "        href\n      }\n    }\n    buyer {\n      userId\n    }\n  }\n  ";
    if (conversion)
        text += "updateCurrencyConversionType(\n  token: $token,\n  conversionType: $conversionType\n) {\n  state\n}";
    text += "\n}";
    log(LogLevel::trace, {"Executing mutation\n" + text + "\n"});
    return text;
}

} // namespace molvan
