#include "lifecycle/steps/startup/AuthenticateStep.h"

#include "analytics/TrackingService.h"
#include "events/Events.h"
#include "lifecycle/EngineServices.h"
#include "platform/log/Log.h"
#include "platform/log/Redact.h"

namespace molvan {

AuthenticateStep::AuthenticateStep()
    : StateStep(nullptr, "Authenticate", &AuthenticateStep::run)
{
}

void AuthenticateStep::run(std::shared_ptr<State>, StepCompletion completion)
{
    log(LogLevel::log, {"\nAuthentication Step\n===================\nAsk the host app for the buyer's access token."});
    auto state = State::shared();
    auto tracking = TrackingService::current();
    const auto& config = state->config();
    auto onAuthenticate = config ? config->onAuthenticate() : CheckoutConfig::OnAuthenticate();
    if (!onAuthenticate) {
        if (tracking)
            tracking->config("Authentication failed: onAuthenticate is not set in SDK configuration.", nullptr, true,
                             CodeLocation::here("AuthenticateStep.init()"));
        if (completion)
            completion(nullptr);
        return;
    }
    if (tracking)
        tracking->track(TrackingService::EntryKind::generic, "inapp_xo_auth_attempted", CodeLocation::here("AuthenticateStep.init()"),
                        "attempted", "review", std::nullopt, "review_your_information_screen", std::nullopt);

    const auto generation = state->sessionGeneration();
    OnceCompletion once(std::move(completion));
    auto answered = std::make_shared<std::atomic<bool>>(false);
    onAuthenticate([generation, once, answered](std::optional<std::string> token, ErrorPtr error) {
        // A host that answers twice is heard once.
        if (answered->exchange(true)) {
            log(LogLevel::log, {"Authenticate: ignoring a repeated answer from onAuthenticate"});
            return;
        }
        // The host may answer from any thread; the answer's work belongs on the main thread, in order.
        onMainInSession(generation, [once, token = std::move(token), error = std::move(error)] {
            auto currentState = State::shared();
            auto currentTracking = TrackingService::current();
            const std::string value = token.value_or(std::string());
            redact::remember(value);
            currentState->setAuthToken(value);
            if (currentTracking)
                currentTracking->track(TrackingService::EntryKind::generic, "inapp_xo_auth_response",
                                       CodeLocation::here("AuthenticateStep.init()"), value.empty() ? "failure" : "success",
                                       "review", std::nullopt, "review_your_information_screen", std::nullopt);
            if (error) {
                if (currentTracking)
                    currentTracking->network(std::nullopt, error, CodeLocation::here("AuthenticateStep.init()"));
                // A report: with a token the checkout goes on, without one the cancel below is the outcome.
                Events::fire(EventTypeData::onError{error, "authentication", EventTypeData::ErrorConsequence::report});
            }
            if (value.empty()) {
                if (currentTracking)
                    currentTracking->user(std::nullopt, error, CodeLocation::here("AuthenticateStep.init()"));
                // The list stops here: the cancellation runs the shutdown list instead.
                once.consume();
                if (auto sdk = EngineServices::current())
                    sdk->invalidatePaysheetSession();
                return;
            }
            // Never the token itself: only its redacted form.
            log(LogLevel::log, {"Auth token is: " + redact::token(value)});
            once(nullptr);
        });
    });
}

} // namespace molvan
