#pragma once

#include "network/CurrencyConversionQuery.h"
#include "network/NetworkQuery.h"
#include "models/payload/CheckoutCompleteResult.h"

#include <optional>
#include <string>
#include <vector>

namespace molvan {

// APPROVE_PAYMENT: approves the payment with the buyer's choices and, when the buyer chose a currency
// conversion, sets its type in the same request. The document is built from the variables it carries,
// in the order they were set: "token", "selectedPlanId", then the optional ids that are present, then
// "conversionType" when a conversion query with one is given. Sent through fetchGraphql; the answer
// ("data"/"approvePayment", and "updateCurrencyConversionType" with a conversion) decodes whole as a
// CheckoutCompleteResult.
//
//   CheckoutFinishQuery finish(clientID, accessToken, payToken, plan.id, address, fundingOption, std::nullopt,
//                              conversion);
//   fetchGraphql(url, std::nullopt, finish.query(), finish.variables(), headers, ...);
class CheckoutFinishQuery final : public NetworkQuery {
public:
    using Success = CheckoutCompleteResult;

    CheckoutFinishQuery(std::string clientID, std::string authToken, std::string payToken, std::string selectedPlanId,
        std::optional<std::string> selectedAddressId, std::optional<std::string> preferredFundingOptionId,
        std::optional<std::string> preferredShippingAddressId,
        const std::optional<CurrencyConversionQuery>& currencyConversionQuery);

    [[nodiscard]] const std::string& conversionTypeKey() const { return m_conversionTypeKey; }

    // The document for these variable names (see the class comment); logs it at trace level.
    [[nodiscard]] std::string buildQuery(const std::vector<std::string>& keys) const;

private:
    std::string m_conversionTypeKey = "conversionType";
};

} // namespace molvan
