#pragma once

#include "network/NetworkQuery.h"
#include "models/payload/CheckoutCompleteResult.h"

namespace molvan {

// UPDATE_CURRENCY_CONVERSION: sets the conversion type ("MOLVAN" or "VENDOR") of the checkout alone.
// The built-in flow never sends it on its own: it carries the buyer's choice into CheckoutFinishQuery.
// Sent alone, its answer ("data"/"updateCurrencyConversionType"/"state") decodes as a
// CurrencyConversionResult.
class CurrencyConversionQuery final : public NetworkQuery {
public:
    using Success = CurrencyConversionResult;

    CurrencyConversionQuery(std::string clientID, std::string authToken, std::string payToken, std::string conversionType);

    [[nodiscard]] static const std::string& document();
};

} // namespace molvan
