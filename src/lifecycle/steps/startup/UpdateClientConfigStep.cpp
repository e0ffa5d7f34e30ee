#include "lifecycle/steps/startup/UpdateClientConfigStep.h"

#include "analytics/TrackingService.h"
#include "config/WebRoute.h"
#include "events/Events.h"
#include "lifecycle/LifecycleRequests.h"
#include "platform/log/Log.h"

namespace molvan {

UpdateClientConfigStep::UpdateClientConfigStep()
    : StateStep(nullptr, "Update Client Config", &UpdateClientConfigStep::run)
{
}

void UpdateClientConfigStep::run(std::shared_ptr<State>, StepCompletion completion)
{
    log(LogLevel::log, {"\nUpdate Client Config for SCA\n===================================\nWe need to inform risk that we are in a native flow"});
    auto state = State::shared();
    auto extended = state->extendedConfig();
    auto requests = LifecycleRequests::current();
    if (!extended) {
        if (auto tracking = TrackingService::current())
            tracking->didUpdateClientConfig(false, "No clientID found", CodeLocation::here("UpdateClientConfigStep.init()"));
        if (completion)
            completion(nullptr);
        return;
    }
    const auto generation = state->sessionGeneration();
    auto onAnswer = [generation, completion](Result<void> result, LifecycleRequests::DebugId debugId) {
        onMainInSession(generation, [completion, result = std::move(result), debugId = std::move(debugId)] {
            auto tracking = TrackingService::current();
            const auto where = CodeLocation::here("UpdateClientConfigStep.init()");
            if (result) {
                if (tracking)
                    tracking->didUpdateClientConfig(true, std::nullopt, where);
                if (completion)
                    completion(nullptr);
                return;
            }
            const ErrorPtr& error = result.error();
            const std::string description = error ? error->localizedDescription() : std::string();
            if (tracking) {
                tracking->didUpdateClientConfig(false, description, where);
                tracking->network(std::nullopt, error, where);
            }
            Events::fire(EventTypeData::onError{error, "client configuration request", EventTypeData::ErrorConsequence::webFallback});
            if (tracking)
                tracking->willFallBackToWeb("Update Client Config", "error in config", "error", "Error: " + description,
                                            debugId, where);
            Events::fire(EventTypeData::openWeb{
                std::make_shared<const WebRoute>(WebRoute::fallback(FallbackType::updateClientConfigFailure))});
            // The web checkout takes over: the startup list ends here.
        });
    };
    if (!requests) {
        onAnswer(std::unexpected(makeError("The GraphQL client is not available")), std::nullopt);
        return;
    }
    requests->updateClientConfig(state->environment(), extended->clientID(), state->payToken(), std::move(onAnswer));
}

} // namespace molvan
