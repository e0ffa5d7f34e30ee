#include "lifecycle/CheckoutAnswers.h"

#include "analytics/Analytics.h"
#include "analytics/TrackApp.h"
#include "analytics/TrackingCodes.h"
#include "config/WebRoute.h"
#include "events/Events.h"
#include "lifecycle/PayloadDecision.h"
#include "models/payload/CheckoutCompleteResult.h"
#include "models/payload/UserCheckoutResult.h"
#include "molvan/CorrelationIDs.h"
#include "network/ModelReadings.h"
#include "network/RequestContext.h"
#include "network/RequestError.h"
#include "platform/dispatch/Dispatch.h"

#include <utility>

namespace molvan {

namespace {

// The caller's completion with `result`, on a later turn of the main queue.
template<typename Result>
void completeLater(const std::function<void(Result)>& completion, Result result)
{
    dispatch::onMain([completion, result = std::move(result)] {
        if (completion)
            completion(result);
    }, dispatch::Turn::later);
}

void trackOutcome(TrackingEventName event, TrackingOutcome outcome, std::optional<std::string> message,
                  std::optional<TrackingViewName> view, const CodeLocation& where)
{
    Analytics::track(event, where, outcome, TrackingState::review, std::move(message), view);
}

std::shared_ptr<CorrelationIDs> correlationIDs()
{
    auto context = RequestContext::current();
    return context ? context->correlationIDs() : nullptr;
}

void fireWeb(FallbackType type)
{
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::fallback(type))});
}

} // namespace

void CheckoutAnswers::fetchPayload(const std::string& accessToken, const std::string& payToken,
                                   std::function<void(PayloadResult)> completion)
{
    CheckoutRequests::fetchPayload(accessToken, payToken,
        [completion = std::move(completion)](PayloadResult result, std::optional<std::string> debugId) {
            payloadAnswered(std::move(result), std::move(debugId), completion);
        });
}

void CheckoutAnswers::finishCheckout(const std::string& accessToken, const std::string& payToken,
                                     const std::string& selectedPlanId, std::optional<std::string> selectedAddressId,
                                     std::optional<std::string> preferredFundingOptionId,
                                     std::function<void(CompleteResult)> completion)
{
    CheckoutRequests::finishCheckout(accessToken, payToken, selectedPlanId, std::move(selectedAddressId),
        std::move(preferredFundingOptionId),
        [completion = std::move(completion)](CompleteResult result) { finishAnswered(std::move(result), completion); });
}

void CheckoutAnswers::setCurrencyConversion(const std::string& accessToken, const std::string& payToken,
                                            const std::string& conversion, std::function<void(ConversionResult)> completion)
{
    CheckoutRequests::setCurrencyConversion(accessToken, payToken, conversion,
        [completion = std::move(completion)](ConversionResult result, std::optional<std::string> debugId) {
            conversionAnswered(std::move(result), std::move(debugId), completion);
        });
}

void CheckoutAnswers::requestCheckoutComplete(const std::string& authToken, const std::string& payToken,
                                              std::function<void(PollResult)> completion)
{
    CheckoutRequests::requestCheckoutComplete(authToken, payToken,
        [completion = std::move(completion)](PollResult result) { pollAnswered(std::move(result), completion); });
}

void CheckoutAnswers::payloadAnswered(PayloadResult result, std::optional<std::string> debugId,
                                      std::function<void(PayloadResult)> completion)
{
    const auto where = CodeLocation::here("fetchPayload(accessToken:payToken:completion:)");
    auto ids = correlationIDs();
    if (!result) {
        const ErrorPtr& error = result.error();
        if (ids)
            ids->setFetchPayloadDebugID(std::nullopt);
        Events::fire(EventTypeData::onError{error, "payload request", EventTypeData::ErrorConsequence::webFallback});
        Events::fire(EventTypeData::gqlPayload{std::unexpected(error)});
        trackOutcome(TrackingEventName::graphqlPayloadReceived, TrackingOutcome::failed, std::nullopt, std::nullopt, where);
        TrackApp::willFallBackToWeb("Fetch Payload", "network error", "error",
                                    "Error: " + (error ? error->localizedDescription() : std::string()), debugId, where);
        fireWeb(FallbackType::userCheckoutFailPayloadService);
    } else {
        const auto& value = *result;
        const PayloadReadings readings = value ? payloadReadings(*value) : PayloadReadings{};
        if (ids)
            ids->setFetchPayloadDebugID(readings.correlationID);
        trackOutcome(TrackingEventName::graphqlPayloadReceived, TrackingOutcome::succeeded, std::nullopt, std::nullopt, where);
        if (auto fallback = PayloadDecision::unsupported(readings)) {
            TrackApp::willFallBackToWeb("Fetch Payload", fallback->reason, "unsupported flow", fallback->message, debugId,
                                        where);
            fireWeb(FallbackType::unsupportedFlow);
        } else {
            Events::fire(EventTypeData::gqlPayload{value});
        }
    }
    completeLater(completion, std::move(result));
}

void CheckoutAnswers::finishAnswered(CompleteResult result, std::function<void(CompleteResult)> completion)
{
    if (result) {
        Events::fire(EventTypeData::sdkApprovePayment{.result = *result, .error = nullptr});
    } else {
        Events::fire(EventTypeData::onError{result.error(), "approval"});
        Events::fire(EventTypeData::sdkApprovePayment{.result = nullptr, .error = result.error()});
        result = std::unexpected(RequestError::decodingFailure(result.error()).shared());
    }
    completeLater(completion, std::move(result));
}

void CheckoutAnswers::pollAnswered(PollResult result, std::function<void(PollResult)> completion)
{
    const auto where = CodeLocation::here("requestCheckoutComplete(authToken:payToken:completion:)");
    if (result) {
        trackOutcome(TrackingEventName::paymentOutcome, TrackingOutcome::success, std::nullopt,
                     TrackingViewName::callToActionButtonView, where);
    } else {
        trackOutcome(TrackingEventName::paymentOutcome, TrackingOutcome::failure,
                     result.error() ? result.error()->localizedDescription() : std::string(),
                     TrackingViewName::callToActionButtonView, where);
        // The poll goes on after a failed answer.
        Events::fire(EventTypeData::onError{result.error(), "checkout state request", EventTypeData::ErrorConsequence::report});
    }
    completeLater(completion, std::move(result));
}

void CheckoutAnswers::conversionAnswered(ConversionResult result, std::optional<std::string> debugId,
                                         std::function<void(ConversionResult)> completion)
{
    const auto where = CodeLocation::here("setCurrencyConversion(accessToken:payToken:conversion:completion:)");
    auto ids = correlationIDs();
    if (!result) {
        const ErrorPtr& error = result.error();
        if (ids)
            ids->setCurrencyConversionDebugID(std::nullopt);
        Events::fire(EventTypeData::gqlPayload{std::unexpected(error)});
        TrackApp::willFallBackToWeb("Currency Conversion", "network error", "error",
                                    "Error: " + (error ? error->localizedDescription() : std::string()), debugId, where);
        fireWeb(FallbackType::currencyConvertFailure);
    } else {
        if (ids)
            ids->setCurrencyConversionDebugID((*result)->extensions().correlationID());
        trackOutcome(TrackingEventName::graphqlPayloadReceived, TrackingOutcome::succeeded, std::nullopt, std::nullopt, where);
    }
    completeLater(completion, std::move(result));
}

} // namespace molvan
