#pragma once

#include <optional>
#include <string>

namespace molvan {

// The correlation IDs that three GraphQL responses carry in their `extensions`; handed to the host with
// every error report. One object per buyer-selections instance: its fields change, the object does not.
//
//   auto ids = std::make_shared<CorrelationIDs>();
//   ids->fetchPayloadDebugID = response.extensions.correlationID;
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
