#include "network/CheckoutRequests.h"

#include "analytics/Analytics.h"
#include "analytics/TrackApp.h"
#include "analytics/TrackingCodes.h"
#include "config/CheckoutConfig.h"
#include "config/CorrelationIDs.h"
#include "config/Environment.h"
#include "config/WebRoute.h"
#include "events/Events.h"
#include "models/payload/CheckoutCompleteResult.h"
#include "models/payload/UserCheckoutResult.h"
#include "network/CheckoutCompleteQuery.h"
#include "network/CheckoutFinishQuery.h"
#include "network/CurrencyConversionQuery.h"
#include "network/Fetch.h"
#include "network/GraphQLHeaders.h"
#include "network/GraphQLServer.h"
#include "network/ModelReadings.h"
#include "network/PayloadDecision.h"
#include "network/QueryExecutor.h"
#include "network/RequestContext.h"
#include "network/RequestError.h"
#include "network/UserCheckoutQuery.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/log/Log.h"

#include <utility>

namespace molvan {

namespace {

// The caller's completion with `result`, on a later turn of the main queue.
template<typename Result>
void completeLater(const std::function<void(Result)>& completion, Result result)
{
    dispatch::mainAsync([completion, result = std::move(result)] {
        if (completion)
            completion(result);
    });
}

using CompleteResult = CheckoutRequests::CompleteResult;

void trackOutcome(TrackingEventName event, TrackingOutcome outcome, std::optional<std::string> message,
                  std::optional<TrackingViewName> view, const CodeLocation& where)
{
    Analytics::track(event, where, outcome, TrackingState::review, std::move(message), view);
}

void fireWeb(FallbackType type)
{
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::fallback(type))});
}

std::shared_ptr<CorrelationIDs> correlationIDs()
{
    auto context = RequestContext::current();
    return context ? context->correlationIDs() : nullptr;
}

// An answer without data: the engine's own failure for it, wrapping what led to it when known.
ErrorPtr dataMissing(ErrorPtr cause = nullptr)
{
    auto context = RequestContext::current();
    return context ? context->dataMissingError(std::move(cause)) : makeError("Data missing");
}

// The approval event with the answer or the failure (a failure first as `onError`, carrying the same
// error object, so the host hears of it once), then the caller's completion on a later turn. The caller
// hears of a failure as a request error: the undecodable (or missing) answer wrapping that error.
void deliverFinish(CompleteResult result, const std::function<void(CompleteResult)>& completion)
{
    if (result) {
        Events::fire(EventTypeData::sdkApprovePayment{.result = *result, .error = nullptr});
    } else {
        Events::fire(EventTypeData::onError{result.error(), "approval"});
        Events::fire(EventTypeData::sdkApprovePayment{.result = nullptr, .error = result.error()});
        result = std::unexpected(RequestError::decodingFailure(result.error()).shared());
    }
    completeLater(completion, result);
}

// Runs `work` on the main thread unless the session that sent the request has ended by then: an earlier
// session's answer must never reach the next session's host.
void inSession(std::uint64_t serial, const char* what, std::function<void()> work)
{
    // Answers arrive on the network's thread; everything they touch belongs to the main thread.
    dispatch::onMain([serial, what, work = std::move(work)] {
        auto context = RequestContext::current();
        if (!context || !context->isCurrentSession(serial)) {
            log(LogLevel::log, {std::string("An answer of an ended session was dropped: ") + what});
            return;
        }
        work();
    });
}

// Only a 2xx answer without GraphQL errors that decodes is an approval.
CompleteResult judgeApproval(const std::optional<std::string>& bytes, const std::optional<http::HttpResponse>& response,
                              const ErrorPtr& error)
{
    if (response && !response->isSuccess())
        return std::unexpected(RequestError::statusCode(response->statusCode).shared());
    if (error && bytes)
        return std::unexpected(error); // an "errors" list, or a body that is no JSON object
    if (!bytes)
        return std::unexpected(dataMissing(error));
    return decodeApprovePaymentAnswer(QByteArray::fromStdString(*bytes));
}

} // namespace

void CheckoutRequests::handlePayloadAnswer(PayloadResult result, std::optional<std::string> debugId,
                                           std::function<void(PayloadResult)> completion)
{
    dispatch::onMain([result = std::move(result), debugId = std::move(debugId), completion = std::move(completion)] {
        const auto where = CodeLocation::here("fetchPayload(accessToken:payToken:completion:)");
        auto ids = correlationIDs();
        if (!result) {
            const ErrorPtr& error = result.error();
            if (ids)
                ids->fetchPayloadDebugID.reset();
            Events::fire(EventTypeData::onError{error, "payload request", EventTypeData::ErrorConsequence::webFallback});
            Events::fire(EventTypeData::gqlPayload{std::unexpected(error)});
            trackOutcome(TrackingEventName::graphqlPayloadReceived, TrackingOutcome::failed, std::nullopt, std::nullopt, where);
            TrackApp::willFallBackToWeb("Fetch Payload", "network error", "error",
                                            "Error: " + (error ? error->localizedDescription() : std::string()),
                                            debugId, where);
            fireWeb(FallbackType::userCheckoutFailPayloadService);
        } else {
            const auto& value = *result;
            const PayloadReadings readings = value ? payloadReadings(*value) : PayloadReadings{};
            if (ids)
                ids->fetchPayloadDebugID = readings.correlationID;
            trackOutcome(TrackingEventName::graphqlPayloadReceived, TrackingOutcome::succeeded, std::nullopt, std::nullopt, where);
            if (auto fallback = PayloadDecision::unsupported(readings)) {
                TrackApp::willFallBackToWeb("Fetch Payload", fallback->reason, "unsupported flow",
                                                fallback->message, debugId, where);
                fireWeb(FallbackType::unsupportedFlow);
            } else {
                Events::fire(EventTypeData::gqlPayload{value});
            }
        }
        completeLater(completion, result);
    });
}

void CheckoutRequests::handleFinishAnswer(std::optional<QByteArray> body, std::function<void(CompleteResult)> completion)
{
    dispatch::onMain([body = std::move(body), completion = std::move(completion)] {
        CompleteResult result = body ? decodeApprovePaymentAnswer(*body)
                                     : CompleteResult(std::unexpected(dataMissing()));
        deliverFinish(std::move(result), completion);
    });
}

void CheckoutRequests::handleFinishFailure(ErrorPtr error, std::function<void(CompleteResult)> completion)
{
    dispatch::onMain([error = std::move(error), completion = std::move(completion)] {
        deliverFinish(std::unexpected(error), completion);
    });
}

void CheckoutRequests::settleApproval(std::uint64_t serial, CompleteResult result, std::function<void(CompleteResult)> completion)
{
    inSession(serial, "approve payment", [result = std::move(result), completion = std::move(completion)] {
        auto context = RequestContext::current();
        context->approveAnswered();
        const bool approved = result.has_value();
        deliverFinish(result, completion);
        if (!context->takeWaitingCancel())
            return;
        if (approved) {
            log(LogLevel::warn, {"The order was approved before the cancel could take effect; cancel dropped"},
                LogAudience::firstParty, LogGating::release);
            return;
        }
        context->resumeCancel();
    });
}

void CheckoutRequests::handlePollAnswer(PollResult result, std::function<void(PollResult)> completion)
{
    dispatch::onMain([result = std::move(result), completion = std::move(completion)] {
        const auto where = CodeLocation::here("requestCheckoutComplete(authToken:payToken:completion:)");
        if (result) {
            trackOutcome(TrackingEventName::paymentOutcome, TrackingOutcome::success, std::nullopt, TrackingViewName::callToActionButtonView, where);
        } else {
            trackOutcome(TrackingEventName::paymentOutcome, TrackingOutcome::failure,
                         result.error() ? result.error()->localizedDescription() : std::string(),
                         TrackingViewName::callToActionButtonView, where);
            // The poll goes on after a failed answer.
            Events::fire(EventTypeData::onError{result.error(), "checkout state request", EventTypeData::ErrorConsequence::report});
        }
        completeLater(completion, result);
    });
}

void CheckoutRequests::handleConversionAnswer(ConversionResult result, std::optional<std::string> debugId,
                                              std::function<void(ConversionResult)> completion)
{
    dispatch::onMain([result = std::move(result), debugId = std::move(debugId), completion = std::move(completion)] {
        const auto where = CodeLocation::here("setCurrencyConversion(accessToken:payToken:conversion:completion:)");
        auto ids = correlationIDs();
        if (!result) {
            const ErrorPtr& error = result.error();
            if (ids)
                ids->currencyConversionDebugID.reset();
            Events::fire(EventTypeData::gqlPayload{std::unexpected(error)});
            TrackApp::willFallBackToWeb("Currency Conversion", "network error", "error",
                                            "Error: " + (error ? error->localizedDescription() : std::string()),
                                            debugId, where);
            fireWeb(FallbackType::currencyConvertFailure);
        } else {
            if (ids)
                ids->currencyConversionDebugID = (*result)->extensions().correlationID();
            trackOutcome(TrackingEventName::graphqlPayloadReceived, TrackingOutcome::succeeded, std::nullopt, std::nullopt, where);
        }
        completeLater(completion, result);
    });
}

namespace {

std::shared_ptr<const CheckoutConfig> sessionConfig()
{
    auto context = RequestContext::current();
    return context ? context->config() : nullptr;
}

ErrorPtr noServerError()
{
    return makeError("The custom environment has no server address; nothing was sent", "MolvanCheckout.Environment");
}

// Sends `query` in the running session and hands its answer (with the response's debug ID) to `handle`
// on the main thread, unless that session has ended by then.
template<typename Success>
void sendInSession(std::shared_ptr<NetworkQuery> query, const GraphQLServer& server, const char* what,
                   const CodeLocation& where,
                   std::function<void(Result<std::shared_ptr<const Success>>, std::optional<std::string>)> handle)
{
    using Answer = Result<std::shared_ptr<const Success>>;
    const std::uint64_t serial = RequestContext::current()->sessionSerial();
    QueryExecutor::execute<Success>(query, server,
        [query, serial, what, handle = std::move(handle)](std::expected<Success, RequestError> answer) {
            Answer result = answer ? Answer(std::make_shared<const Success>(std::move(*answer)))
                                   : Answer(std::unexpected(answer.error().shared()));
            inSession(serial, what, [result = std::move(result), query, handle] { handle(result, query->debugId()); });
        },
        where);
}

} // namespace

void CheckoutRequests::fetchPayload(const std::string& accessToken, const std::string& payToken,
                                    std::function<void(PayloadResult)> completion)
{
    auto config = sessionConfig();
    if (!config)
        return;
    const auto where = CodeLocation::here("fetchPayload(accessToken:payToken:completion:)");
    const auto server = GraphQLServer::forEnvironment(config->environment());
    if (!server.url().isValid()) {
        handlePayloadAnswer(std::unexpected(noServerError()), std::nullopt, std::move(completion));
        return;
    }
    sendInSession<UserCheckoutResult>(std::make_shared<UserCheckoutQuery>(config->clientID(), accessToken, payToken),
        server, "checkout payload", where,
        [completion = std::move(completion)](PayloadResult result, std::optional<std::string> debugId) {
            handlePayloadAnswer(std::move(result), std::move(debugId), completion);
        });
}

void CheckoutRequests::finishCheckout(const std::string& accessToken, const std::string& payToken,
                                      const std::string& selectedPlanId, std::optional<std::string> selectedAddressId,
                                      std::optional<std::string> preferredFundingOptionId,
                                      std::function<void(CompleteResult)> completion)
{
    auto config = sessionConfig();
    if (!config)
        return;
    auto context = RequestContext::current();
    if (context->approveSent()) {
        log(LogLevel::warn, {"An approve request was already sent in this session; not sending another"},
            LogAudience::firstParty, LogGating::release);
        return;
    }
    const Environment env = config->environment();
    const auto endpoint = environment::url(env, "/graphql");
    if (!endpoint) {
        // Nowhere to send it: the finishing list must not wait for an answer that never comes.
        handleFinishFailure(noServerError(), std::move(completion));
        return;
    }
    context->approveSending();
    const std::uint64_t serial = context->sessionSerial();
    std::optional<CurrencyConversionQuery> conversion;
    if (auto chosen = context->chosenConversion())
        conversion.emplace(config->clientID(), accessToken, payToken, *chosen);
    const CheckoutFinishQuery finish(config->clientID(), accessToken, payToken, selectedPlanId,
        std::move(selectedAddressId), std::move(preferredFundingOptionId), std::nullopt, conversion);

    // The operations' seven headers, with the pay token as the client context and this environment's
    // web origin.
    const HTTPHeaders headers = GraphQLHeaders::forFetch(
        {.authToken = accessToken, .clientContext = payToken, .origin = environment::baseURL(env)});
    fetchGraphql(endpoint->toString(QUrl::FullyEncoded).toStdString(), std::nullopt, finish.query(), finish.variables(),
        headers, dispatch::Queue::global(dispatch::Qos::userInitiated), &dispatch::Queue::main(),
        [serial, completion = std::move(completion)](std::optional<json::Value>, std::optional<std::string> bytes,
                                                     std::optional<http::HttpResponse> response, ErrorPtr error) {
            settleApproval(serial, judgeApproval(bytes, response, error), completion);
        });
}

void CheckoutRequests::setCurrencyConversion(const std::string& accessToken, const std::string& payToken,
                                             const std::string& conversion, std::function<void(ConversionResult)> completion)
{
    auto config = sessionConfig();
    if (!config)
        return;
    const auto where = CodeLocation::here("setCurrencyConversion(accessToken:payToken:conversion:completion:)");
    const auto server = GraphQLServer::forEnvironment(config->environment());
    if (!server.url().isValid()) {
        handleConversionAnswer(std::unexpected(noServerError()), std::nullopt, std::move(completion));
        return;
    }
    sendInSession<CurrencyConversionResult>(
        std::make_shared<CurrencyConversionQuery>(config->clientID(), accessToken, payToken, conversion), server,
        "currency conversion", where,
        [completion = std::move(completion)](ConversionResult result, std::optional<std::string> debugId) {
            handleConversionAnswer(std::move(result), std::move(debugId), completion);
        });
}

void CheckoutRequests::requestCheckoutComplete(const std::string& authToken, const std::string& payToken,
                                               std::function<void(PollResult)> completion)
{
    auto config = sessionConfig();
    if (!config || !RequestContext::current()->configVerified())
        return;
    const auto where = CodeLocation::here("requestCheckoutComplete(authToken:payToken:completion:)");
    const auto server = GraphQLServer::forEnvironment(config->environment());
    if (!server.url().isValid()) {
        handlePollAnswer(std::unexpected(noServerError()), std::move(completion));
        return;
    }
    sendInSession<CheckoutStateResult>(std::make_shared<CheckoutCompleteQuery>(config->clientID(), authToken, payToken),
        server, "checkout state", where,
        [completion = std::move(completion)](PollResult result, std::optional<std::string>) {
            handlePollAnswer(std::move(result), completion);
        });
}

} // namespace molvan
