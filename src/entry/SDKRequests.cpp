// The handlers of the engine's GraphQL answers: what reaches the bus, the correlation IDs, the tracking
// records and the web fallback, in the order the listeners rely on.

#include "analytics/Log.h"
#include "lifecycle/TrackingService.h"
#include "entry/CorrelationIDs.h"
#include "entry/PayloadDecision.h"
#include "entry/SDK.h"
#include "events/Events.h"
#include "lifecycle/LifecycleErrors.h"
#include "lifecycle/SessionAccess.h"
#include "entry/ModelReadings.h"
#include "platform/dispatch/Dispatch.h"
#include "weblink/WebRoute.h"

namespace molvan {

namespace {

void trackOutcome(const std::string& event, const std::string& outcome, std::optional<std::string> message,
                  std::optional<std::string> view, const CodeLocation& where)
{
    if (auto tracking = TrackingService::current())
        tracking->track(TrackingService::EntryKind::generic, event, where, outcome, std::string("review"),
                        std::move(message), std::move(view), std::nullopt);
}

void fireWeb(FallbackType type)
{
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::fallback(type))});
}

std::shared_ptr<CorrelationIDs> correlationIDs()
{
    auto session = SessionAccess::current();
    return session ? session->correlationIDs() : nullptr;
}

// Answers arrive on the network's thread; everything they touch belongs to the main thread.
void onMain(std::function<void()> work)
{
    if (dispatch::isMainThread())
        work();
    else
        dispatch::mainAsync(std::move(work));
}

} // namespace

void SDK::handlePayloadAnswer(PayloadResult result, std::optional<std::string> debugId,
                              std::function<void(PayloadResult)> completion)
{
    onMain([result = std::move(result), debugId = std::move(debugId), completion = std::move(completion)] {
        const auto where = CodeLocation::here("fetchPayload(accessToken:payToken:completion:)");
        auto ids = correlationIDs();
        if (!result) {
            const ErrorPtr& error = result.error();
            if (ids)
                ids->fetchPayloadDebugID.reset();
            Events::fire(EventTypeData::onError{error});
            Events::fire(EventTypeData::gqlPayload{std::unexpected(error)});
            trackOutcome("graphql_payload_received", "failed", std::nullopt, std::nullopt, where);
            if (auto tracking = TrackingService::current())
                tracking->willFallBackToWeb("Fetch Payload", "network error", "error",
                                            "Error: " + (error ? error->localizedDescription() : std::string()),
                                            debugId, where);
            fireWeb(FallbackType::userCheckoutFailPayloadService);
        } else {
            const auto& value = *result;
            const PayloadReadings readings = value ? payloadReadings(*value) : PayloadReadings{};
            if (ids)
                ids->fetchPayloadDebugID = readings.correlationID;
            trackOutcome("graphql_payload_received", "succeeded", std::nullopt, std::nullopt, where);
            if (auto fallback = PayloadDecision::unsupported(readings)) {
                if (auto tracking = TrackingService::current())
                    tracking->willFallBackToWeb("Fetch Payload", fallback->reason, "unsupported flow",
                                                fallback->message, debugId, where);
                fireWeb(FallbackType::unsupportedFlow);
            } else {
                Events::fire(EventTypeData::gqlPayload{value});
            }
        }
        dispatch::mainAsync([completion, result] {
            if (completion)
                completion(result);
        });
    });
}

void SDK::handleFinishAnswer(std::optional<QByteArray> body, std::function<void(CompleteResult)> completion)
{
    onMain([body = std::move(body), completion = std::move(completion)] {
        CompleteResult result = body ? decodeApprovePaymentAnswer(*body)
                                     : CompleteResult(std::unexpected(SDKGeneralErrors::unknownError("Data missing").shared()));
        if (result) {
            Events::fire(EventTypeData::sdkApprovePayment{.result = *result, .error = nullptr});
        } else {
            // The same error object rides on both events, so the host hears of it once.
            Events::fire(EventTypeData::onError{result.error()});
            Events::fire(EventTypeData::sdkApprovePayment{.result = nullptr, .error = result.error()});
        }
        dispatch::mainAsync([completion, result] {
            if (completion)
                completion(result);
        });
    });
}

void SDK::handlePollAnswer(CompleteResult result, std::function<void(CompleteResult)> completion)
{
    onMain([result = std::move(result), completion = std::move(completion)] {
        const auto where = CodeLocation::here("requestCheckoutComplete(authToken:payToken:completion:)");
        if (result) {
            trackOutcome("payment_outcome", "success", std::nullopt, std::string("call_to_action_button_view"), where);
        } else {
            trackOutcome("payment_outcome", "failure", result.error() ? result.error()->localizedDescription() : std::string(),
                         std::string("call_to_action_button_view"), where);
            Events::fire(EventTypeData::onError{result.error()});
        }
        dispatch::mainAsync([completion, result] {
            if (completion)
                completion(result);
        });
    });
}

} // namespace molvan
