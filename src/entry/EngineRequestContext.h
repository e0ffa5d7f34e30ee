#pragma once

#include "network/RequestContext.h"

namespace molvan {

// What the checkout requests ask of the engine, answered by the engine (`SDK`) and the session state it
// reaches through `SessionAccess`. The engine installs it when it is made.
class EngineRequestContext final : public RequestContext {
public:
    [[nodiscard]] std::shared_ptr<const CheckoutConfig> config() const override;
    [[nodiscard]] bool configVerified() const override;
    [[nodiscard]] std::shared_ptr<CorrelationIDs> correlationIDs() const override;
    [[nodiscard]] std::optional<std::string> chosenConversion() const override;

    [[nodiscard]] std::uint64_t sessionSerial() const override;
    [[nodiscard]] bool isCurrentSession(std::uint64_t serial) const override;

    [[nodiscard]] bool approveSent() const override;
    void approveSending() override;
    void approveAnswered() override;
    bool takeWaitingCancel() override;
    void resumeCancel() override;

    [[nodiscard]] ErrorPtr dataMissingError(ErrorPtr cause) const override;
};

} // namespace molvan
