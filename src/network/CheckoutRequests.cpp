#include "network/CheckoutRequests.h"

#include "config/CheckoutConfig.h"
#include "config/Environment.h"
#include "models/payload/CheckoutCompleteResult.h"
#include "models/payload/UserCheckoutResult.h"
#include "molvan/CorrelationIDs.h"
#include "network/CheckoutCompleteQuery.h"
#include "network/CheckoutFinishQuery.h"
#include "network/CurrencyConversionQuery.h"
#include "network/Fetch.h"
#include "network/GraphQLHeaders.h"
#include "network/GraphQLServer.h"
#include "network/ModelReadings.h"
#include "network/QueryExecutor.h"
#include "network/RequestContext.h"
#include "network/RequestError.h"
#include "network/UserCheckoutQuery.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/log/Log.h"

#include <utility>

namespace molvan {

namespace {

using CompleteResult = CheckoutRequests::CompleteResult;

// An answer without data: the engine's own failure for it, wrapping what led to it when known.
ErrorPtr dataMissing(ErrorPtr cause = nullptr)
{
    auto context = RequestContext::current();
    return context ? context->dataMissingError(std::move(cause)) : makeError("Data missing");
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

CheckoutRequests::CompleteResult CheckoutRequests::readFinishAnswer(const std::optional<QByteArray>& body)
{
    return body ? decodeApprovePaymentAnswer(*body) : CompleteResult(std::unexpected(dataMissing()));
}

void CheckoutRequests::settleApproval(std::uint64_t serial, CompleteResult result, std::function<void(CompleteResult)> answered)
{
    inSession(serial, "approve payment", [result = std::move(result), answered = std::move(answered)] {
        auto context = RequestContext::current();
        context->approveAnswered();
        const bool approved = result.has_value();
        if (answered)
            answered(result);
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
                                    std::function<void(PayloadResult, DebugId)> answered)
{
    auto config = sessionConfig();
    if (!config)
        return;
    const auto where = CodeLocation::here("fetchPayload(accessToken:payToken:completion:)");
    const auto server = GraphQLServer::forEnvironment(config->environment());
    if (!server.url().isValid()) {
        if (answered)
            answered(std::unexpected(noServerError()), std::nullopt);
        return;
    }
    sendInSession<UserCheckoutResult>(std::make_shared<UserCheckoutQuery>(config->clientID(), accessToken, payToken),
        server, "checkout payload", where,
        [answered = std::move(answered)](PayloadResult result, DebugId debugId) {
            if (answered)
                answered(std::move(result), std::move(debugId));
        });
}

void CheckoutRequests::finishCheckout(const std::string& accessToken, const std::string& payToken,
                                      const std::string& selectedPlanId, std::optional<std::string> selectedAddressId,
                                      std::optional<std::string> preferredFundingOptionId,
                                      std::function<void(CompleteResult)> answered)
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
        if (answered)
            answered(std::unexpected(noServerError()));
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
        [serial, answered = std::move(answered)](std::optional<json::Value>, std::optional<std::string> bytes,
                                                 std::optional<http::HttpResponse> response, ErrorPtr error) {
            settleApproval(serial, judgeApproval(bytes, response, error), answered);
        });
}

void CheckoutRequests::setCurrencyConversion(const std::string& accessToken, const std::string& payToken,
                                             const std::string& conversion,
                                             std::function<void(ConversionResult, DebugId)> answered)
{
    auto config = sessionConfig();
    if (!config)
        return;
    const auto where = CodeLocation::here("setCurrencyConversion(accessToken:payToken:conversion:completion:)");
    const auto server = GraphQLServer::forEnvironment(config->environment());
    if (!server.url().isValid()) {
        if (answered)
            answered(std::unexpected(noServerError()), std::nullopt);
        return;
    }
    sendInSession<CurrencyConversionResult>(
        std::make_shared<CurrencyConversionQuery>(config->clientID(), accessToken, payToken, conversion), server,
        "currency conversion", where,
        [answered = std::move(answered)](ConversionResult result, DebugId debugId) {
            if (answered)
                answered(std::move(result), std::move(debugId));
        });
}

void CheckoutRequests::requestCheckoutComplete(const std::string& authToken, const std::string& payToken,
                                               std::function<void(PollResult)> answered)
{
    auto config = sessionConfig();
    if (!config || !RequestContext::current()->configVerified())
        return;
    const auto where = CodeLocation::here("requestCheckoutComplete(authToken:payToken:completion:)");
    const auto server = GraphQLServer::forEnvironment(config->environment());
    if (!server.url().isValid()) {
        if (answered)
            answered(std::unexpected(noServerError()));
        return;
    }
    sendInSession<CheckoutStateResult>(std::make_shared<CheckoutCompleteQuery>(config->clientID(), authToken, payToken),
        server, "checkout state", where,
        [answered = std::move(answered)](PollResult result, DebugId) {
            if (answered)
                answered(std::move(result));
        });
}

} // namespace molvan
