#pragma once

#include "molvan/Error.h"
#include "network/NetworkEngine.h"

#include <functional>
#include <optional>
#include <string>

namespace molvan {

// What the network operations and steps ask of the engine: the session's values, the operation table
// and the engine's requests. The engine installs it when it is made.
class NetworkEngineImpl final : public NetworkEngine {
public:
    [[nodiscard]] Session session() const override;
    [[nodiscard]] NetworkOperationTable networkOperations() const override;
    void fetchPayload(const std::string& accessToken, const std::string& payToken, Outcome outcome) override;
    void finishCheckout(const std::string& accessToken, const std::string& payToken, const std::string& planId,
        const std::optional<std::string>& addressId, const std::optional<std::string>& fundingOptionId,
        Outcome outcome) override;
    void setCurrencyConversion(const std::string& accessToken, const std::string& payToken,
        const std::string& conversionType, Outcome outcome) override;
    void shutdown() override;

    // The web fallback's checkout-state poll: the engine's request, answering the state's wire text.
    static void askCheckoutState(const std::string& authToken, const std::string& payToken,
                                 std::function<void(Result<std::optional<std::string>>)> answer);
};

} // namespace molvan
