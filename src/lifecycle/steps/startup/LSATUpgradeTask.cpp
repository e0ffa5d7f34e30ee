#include "lifecycle/steps/startup/LSATUpgradeTask.h"

#include "analytics/TrackingService.h"
#include "events/Events.h"
#include "lifecycle/LifecycleRequests.h"
#include "platform/log/Log.h"

namespace molvan {

LSATUpgradeTask::LSATUpgradeTask()
    : StateStep(nullptr, "Upgrade the Low Scoped Access Token", &LSATUpgradeTask::run)
{
}

void LSATUpgradeTask::run(std::shared_ptr<State>, StepCompletion completion)
{
    log(LogLevel::log, {"\nUpgrade the Low Scoped Access Token\n===================================\nFire and forget to GraphQL to upgrade the specified low\nscoped access token so the merchant can complete the\ntransaction properly on the web."});
    auto state = State::shared();
    auto extended = state->extendedConfig();
    auto tracking = TrackingService::current();
    const auto where = CodeLocation::here("LSATUpgradeTask.init()");
    auto complete = [&completion] {
        if (completion)
            completion(nullptr);
    };
    if (!extended || state->lsatAccessToken().empty()) {
        if (tracking)
            tracking->willUpgradeLSAT(false, "No clientID or lsatAccessToken to upgrade.", where);
        return complete();
    }
    if (tracking)
        tracking->willUpgradeLSAT(true, std::nullopt, where);

    // The answer holds nothing of the step, and is dropped when it comes after the session ended: it
    // must not set the next session's flag or reach the next host's onError.
    const auto generation = state->sessionGeneration();
    auto onAnswer = [generation](Result<bool> result, LifecycleRequests::DebugId) {
        onMainInSession(generation, [result = std::move(result)] {
            auto currentTracking = TrackingService::current();
            const auto answerWhere = CodeLocation::here("LSATUpgradeTask.init()");
            if (result) {
                if (currentTracking)
                    currentTracking->didUpgradeLSAT(true, std::nullopt, answerWhere);
                State::shared()->setUpgradedToken(*result);
                return;
            }
            const ErrorPtr& error = result.error();
            if (currentTracking)
                currentTracking->didUpgradeLSAT(false, error ? error->localizedDescription() : std::string(), answerWhere);
            State::shared()->setUpgradedToken(false);
            if (currentTracking)
                currentTracking->network(std::nullopt, error, answerWhere);
            Events::fire(EventTypeData::onError{error, "token-upgrade request", EventTypeData::ErrorConsequence::report});
        });
    };
    if (auto requests = LifecycleRequests::current())
        requests->upgradeLowScopeAccessToken(state->environment(), extended->clientID(), state->authToken(),
                                             state->payToken(), state->lsatAccessToken(), std::move(onAnswer));
    else
        onAnswer(std::unexpected(makeError("The GraphQL client is not available")), std::nullopt);
    complete();
}

} // namespace molvan
