#include "lifecycle/steps/startup/EligibilityStep.h"

#include "analytics/TrackingService.h"
#include "config/WebRoute.h"
#include "events/Events.h"
#include "lifecycle/EngineServices.h"
#include "lifecycle/LifecycleRequests.h"
#include "platform/log/Log.h"

#include "platform/bundle/BundleInfo.h"
#include "platform/locale/LocaleInfo.h"

namespace molvan {

namespace {

void fallBack()
{
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::fallback(FallbackType::eligibilityFailure))});
}

} // namespace

EligibilityStep::EligibilityStep()
    : StateStep(nullptr, "Eligibility Step", &EligibilityStep::run)
{
}

void EligibilityStep::run(std::shared_ptr<State>, StepCompletion completion)
{
    log(LogLevel::log, {"\nEligibility Step\n===================\nInvoke GraphQL and check if the user is eligible for a native\ncheckout experience or if they should be redirected to web."});
    auto state = State::shared();
    auto tracking = TrackingService::current();
    auto sdk = EngineServices::current();
    const auto where = CodeLocation::here("EligibilityStep.init()");
    auto complete = [&completion] {
        if (completion)
            completion(nullptr);
    };
    if (state->environment() == Environment::sandbox) {
        if (tracking)
            tracking->eligibilityCheck(true, "Ignoring eligibility in sandbox", where);
        return complete();
    }
    const std::optional<MessageData> props = sdk ? sdk->setProps() : std::nullopt;
    if (props && props->forceEligible) {
        if (tracking)
            tracking->eligibilityCheck(true, "forceEligible: true", where);
        return complete();
    }
    auto extended = state->extendedConfig();
    if (!extended)
        return complete();

    const std::optional<std::string> configured = extended->buttonSessionID();
    const std::optional<std::string> fromProps = props ? std::optional<std::string>(props->buttonSessionID) : std::nullopt;
    if (configured != fromProps && tracking) {
        tracking->bug("configured buttonSessionID (" + configured.value_or("nil") + ") "
                          + "does not match props buttonSessionId (" + fromProps.value_or("nil") + ") " + "for Eligibility",
                      nullptr, where);
    }
    const std::string buttonSession = fromProps.value_or(configured.value_or(std::string()));
    if (buttonSession.empty() && tracking)
        tracking->bug("buttonSessionID Token missing for Eligibility", nullptr, where);
    if (!props && tracking)
        tracking->bug("Facilitator Access Token missing for Eligibility", nullptr, where);

    LifecycleRequests::EligibilityQuery query;
    query.clientID = extended->clientID();
    query.authToken = state->authToken();
    query.payToken = state->payToken();
    query.buyerAccessToken = props ? props->facilitatorAccessToken : std::string();
    using platform::BundleInfo;
    query.nativeAppVersion = BundleInfo::text(BundleInfo::shortVersionKey)
                                 .or_else([] { return BundleInfo::text(BundleInfo::versionKey); })
                                 .value_or(std::string());
    query.fundingSource = "molvan";
    query.currency = platform::LocaleInfo::current().currencyCode.value_or(std::string());
    query.buttonSessionID = buttonSession;
    query.os = "iOS";

    const auto generation = state->sessionGeneration();
    auto onAnswer = [generation, completion](Result<LifecycleRequests::Eligibility> result, LifecycleRequests::DebugId debugId) {
        onMainInSession(generation, [completion, result = std::move(result), debugId = std::move(debugId)] {
            auto currentTracking = TrackingService::current();
            const auto answerWhere = CodeLocation::here("EligibilityStep.init()");
            if (result) {
                if (currentTracking)
                    currentTracking->eligibilityCheck(result->eligible, "Authorization received", answerWhere);
                if (result->eligible) {
                    if (completion)
                        completion(nullptr);
                    return;
                }
                if (currentTracking)
                    currentTracking->willFallBackToWeb("Eligibility", "user ineligible", "ineligibility",
                                                       "user ineligible because - " + result->ineligibilityReason, debugId, answerWhere);
                fallBack();
                return; // the web checkout takes over; the list ends here
            }
            const ErrorPtr& error = result.error();
            const std::string description = error ? error->localizedDescription() : std::string();
            if (currentTracking) {
                currentTracking->eligibilityCheck(false, description, answerWhere);
                currentTracking->willFallBackToWeb("Eligibility", "network error", "error", "Error: " + description, debugId, answerWhere);
            }
            Events::fire(EventTypeData::onError{error, "eligibility request", EventTypeData::ErrorConsequence::webFallback});
            fallBack();
        });
    };
    if (auto requests = LifecycleRequests::current())
        requests->checkEligibility(state->environment(), query, std::move(onAnswer));
    else
        onAnswer(std::unexpected(makeError("The GraphQL client is not available")), std::nullopt);
}

} // namespace molvan
