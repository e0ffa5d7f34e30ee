#pragma once

#include "config/NetworkOperation.h"
#include "molvan/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace molvan {

// What the default network operations and the network steps ask of the entry engine (`SDK`) and of the
// session state (`State`, `GraphQLMutationState`).
//
// This is the interface only: the engine implements it and installs itself; until something is
// installed, current() is null, the operation table is empty and the default operations find no valid
// identifiers. Tests install a fake.
//
// The request functions send one request each and answer once, on the main thread, with no error on
// success. They report a failure to the host themselves (the `onError` event), so the operations that
// call them do not report it again: one failure, one `onError`.
class NetworkEngine {
public:
    // The session values the default operations read, taken when they run.
    struct Session {
        bool hasConfig = false;           // a configuration is set
        std::string clientID;             // the configuration's client ID
        std::string payToken;             // State.payToken
        std::string authToken;            // State.authToken
        bool hasSelectedPlan = false;     // GraphQLMutationState.selectedPlan is there
        std::optional<std::string> selectedPlanId;            // ... and its id
        std::optional<std::string> selectedAddressId;         // selectedAddress's addressID
        std::optional<std::string> preferredFundingOptionId;  // preferredFundingOption's id
        // The buyer's conversion choice as its wire text ("MOLVAN" for the provider, "VENDOR").
        std::optional<std::string> conversionType;
    };
    using Outcome = std::function<void(ErrorPtr error)>;

    virtual ~NetworkEngine() = default;

    // The engine's own answer is the lifecycle's networkSessionFromState().
    [[nodiscard]] virtual Session session() const = 0;
    // SDK.networkOperations, read once per run of a network step.
    [[nodiscard]] virtual NetworkOperationTable networkOperations() const = 0;

    // CheckoutAnswers::fetchPayload (the lifecycle's, over CheckoutRequests).
    virtual void fetchPayload(const std::string& accessToken, const std::string& payToken, Outcome outcome) = 0;
    // CheckoutAnswers::finishCheckout: the one APPROVE_PAYMENT request, with the buyer's conversion when there is one.
    virtual void finishCheckout(const std::string& accessToken, const std::string& payToken, const std::string& planId,
        const std::optional<std::string>& addressId, const std::optional<std::string>& fundingOptionId,
        Outcome outcome) = 0;
    // CheckoutAnswers::setCurrencyConversion.
    virtual void setCurrencyConversion(const std::string& accessToken, const std::string& payToken,
        const std::string& conversionType, Outcome outcome) = 0;
    // SDK.shutdown(fromWeb: false, completion: nil).
    virtual void shutdown() = 0;

    [[nodiscard]] static std::shared_ptr<NetworkEngine> current();
    static void install(std::shared_ptr<NetworkEngine> engine);
};

} // namespace molvan
