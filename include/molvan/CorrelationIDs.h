#pragma once

#include <memory>
#include <optional>
#include <string>

namespace molvan {

// The correlation IDs that three GraphQL responses carry in their `extensions`; handed to the host with
// every error report (ErrorInfo::correlationIDs()). One object per buyer-selections instance: the checkout
// writes its fields as answers come in, the object stays the same, and a host reads it. The fields live
// behind the class, so an ID added later changes nothing a host compiled against.
//
//   auto ids = std::make_shared<CorrelationIDs>();
//   ids->setFetchPayloadDebugID(response.extensions.correlationID);   // the checkout
//   report(info->correlationIDs()->fetchPayloadDebugID().value_or("")); // a host
class CorrelationIDs final {
public:
    CorrelationIDs();
    CorrelationIDs(std::optional<std::string> fetchPayload, std::optional<std::string> currencyConversion,
                   std::optional<std::string> finishCheckout);
    ~CorrelationIDs();
    // A copy is a record of its own.
    CorrelationIDs(const CorrelationIDs& other);
    CorrelationIDs& operator=(const CorrelationIDs& other);

    // The latest payload answer's.
    [[nodiscard]] const std::optional<std::string>& fetchPayloadDebugID() const;
    void setFetchPayloadDebugID(std::optional<std::string> id);
    // The latest currency-conversion answer's.
    [[nodiscard]] const std::optional<std::string>& currencyConversionDebugID() const;
    void setCurrencyConversionDebugID(std::optional<std::string> id);
    // The latest approve-payment answer's.
    [[nodiscard]] const std::optional<std::string>& finishCheckoutDebugID() const;
    void setFinishCheckoutDebugID(std::optional<std::string> id);

private:
    struct Fields;
    std::unique_ptr<Fields> m_fields;
};

} // namespace molvan
