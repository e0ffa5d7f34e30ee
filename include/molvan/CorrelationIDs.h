#pragma once

#include <optional>
#include <string>

namespace molvan {

// The correlation IDs that three GraphQL responses carry in their `extensions`; handed to the host with
// every error report (ErrorInfo::correlationIDs()). One object per buyer-selections instance: the checkout
// writes its fields as answers come in, the object stays the same, and a host reads it.
//
//   auto ids = std::make_shared<CorrelationIDs>();
//   ids->fetchPayloadDebugID = response.extensions.correlationID;   // the checkout
//   report(info->correlationIDs()->fetchPayloadDebugID.value_or("")); // a host
class CorrelationIDs final {
public:
    CorrelationIDs() = default;
    CorrelationIDs(std::optional<std::string> fetchPayload, std::optional<std::string> currencyConversion,
                   std::optional<std::string> finishCheckout)
        : fetchPayloadDebugID(std::move(fetchPayload))
        , currencyConversionDebugID(std::move(currencyConversion))
        , finishCheckoutDebugID(std::move(finishCheckout))
    {
    }

    std::optional<std::string> fetchPayloadDebugID;
    std::optional<std::string> currencyConversionDebugID;
    std::optional<std::string> finishCheckoutDebugID;
};

} // namespace molvan
