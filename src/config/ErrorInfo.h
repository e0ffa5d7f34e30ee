#pragma once

#include "config/CorrelationIDs.h"

#include <memory>
#include <optional>
#include <string>

namespace molvan {

// What the host's `onError` receives: why the checkout failed and the correlation IDs of its requests.
// The IDs are the checkout's own record, not a copy: what the checkout writes there later stays visible
// through an ErrorInfo the host already holds.
//
//   config->setOnError([](const std::shared_ptr<const ErrorInfo>& e) {
//       report(e->reason().value_or(""), e->correlationIDs()->fetchPayloadDebugID);
//   });
class ErrorInfo final {
public:
    ErrorInfo(std::optional<std::string> reason, std::shared_ptr<const CorrelationIDs> correlationIDs)
        : m_reason(std::move(reason))
        , m_correlationIDs(correlationIDs ? std::move(correlationIDs) : std::make_shared<const CorrelationIDs>())
    {
    }

    [[nodiscard]] const std::optional<std::string>& reason() const { return m_reason; }
    // Never null.
    [[nodiscard]] const std::shared_ptr<const CorrelationIDs>& correlationIDs() const { return m_correlationIDs; }

private:
    std::optional<std::string> m_reason;
    std::shared_ptr<const CorrelationIDs> m_correlationIDs;
};

} // namespace molvan
