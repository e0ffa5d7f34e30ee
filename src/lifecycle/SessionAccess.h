#pragma once

#include "lifecycle/SequenceProcessor.h"
#include "network/NetworkEngine.h"
#include "platform/dispatch/Scheduler.h"

#include <memory>
#include <optional>
#include <string>

namespace molvan {

class State;
class CheckoutConfig;
class CorrelationIDs;

// What the entry engine `SDK` reads and writes of the one session `State`, and the step objects it puts
// into its seven lists.
//
// The engine installs its implementation over `State` and the step classes (entry/StateSessionAccess) when
// it is made, unless one was installed first; tests install a fake before they touch the engine.
//
//   if (auto session = SessionAccess::current())
//       session->setPayToken(config->payToken().value_or(""));
class SessionAccess {
public:
    using Step = SequenceProcessor<State>::Callback;
    using StepPtr = std::shared_ptr<Step>;

    // The step classes of the lists, each made with its plain initializer (which gives it its name).
    enum class StepKind {
        beginAnalytics,       // "Begin Analytics"
        configureUI,          // "Configure UI"
        initializeUI,         // "Initialize UI"
        initializeFirebase,   // "Initialize Firebase"
        updateClientConfig,   // "Update Client Config"
        authenticate,         // "Authenticate"
        eligibility,          // "Eligibility Step"
        lsatUpgrade,          // "Upgrade the Low Scoped Access Token"
        inboundNetwork,       // "Inbound Network Calls"
        moveToHomepage,       // "MoveToHomepageStep"
        moveToFinishingPage,  // "Finishing checkout"
        outboundNetwork,      // "Outbound Network Calls"
        moveToShutdownPage,   // "Dismiss UI"
        shutdownFirebase,     // "Shutdown Firebase"
        dismissPaysheet,      // "Dismiss UI"
        resetEnvironment,     // "Reset environment"
        approveWebCheckout,   // "Approve Web Checkout"
        logout,               // "Reset after logout"
        moveToErrorPage,      // "Received Error"
    };

    virtual ~SessionAccess() = default;

    // State.shared: the context every list runs over.
    [[nodiscard]] virtual std::shared_ptr<State> state() = 0;
    // State.reset().
    virtual void reset() = 0;

    // State.config (setting it runs the state's observer).
    [[nodiscard]] virtual std::shared_ptr<const CheckoutConfig> config() const = 0;
    virtual void setConfig(std::shared_ptr<const CheckoutConfig> config) = 0;
    [[nodiscard]] virtual std::string payToken() const = 0;
    virtual void setPayToken(std::string token) = 0;
    [[nodiscard]] virtual std::string authToken() const = 0;
    virtual void setLsatAccessToken(std::string token) = 0;
    [[nodiscard]] virtual std::optional<platform::TimePoint> startupDate() const = 0;
    virtual void setStartupDate(std::optional<platform::TimePoint> date) = 0;
    [[nodiscard]] virtual bool didCancel() const = 0;
    virtual void setDidCancel(bool cancelled) = 0;

    // Of the current buyer selections (GraphQLMutationState): its correlation-ID record (never null), the
    // cart intent of the latest payload, the session's pay mode (raw value: 0 continue, 1 pay now) and
    // the chosen currency conversion (its wire text "MOLVAN" or "VENDOR").
    [[nodiscard]] virtual std::shared_ptr<CorrelationIDs> correlationIDs() const = 0;
    [[nodiscard]] virtual std::optional<std::string> intent() const = 0;
    [[nodiscard]] virtual std::optional<int> payMode() const = 0;
    [[nodiscard]] virtual std::optional<std::string> currencyConversion() const = 0;

    // What the default network operations read of the session when they run.
    [[nodiscard]] virtual NetworkEngine::Session networkSession() const = 0;

    // The analytics set-up of "Begin Analytics", run with no session value.
    virtual void configureAnalytics() = 0;

    // A new step object of that class; null for a class the checkout does not have (the list goes without).
    [[nodiscard]] virtual StepPtr makeStep(StepKind kind) = 0;

    [[nodiscard]] static std::shared_ptr<SessionAccess> current();
    static void install(std::shared_ptr<SessionAccess> access);
};

} // namespace molvan
