#include "network/DefaultNetworkOperations.h"

#include "platform/log/Log.h"

namespace molvan {

namespace {

void report(const NetworkOperation::Completion& completion, NetworkStatus status, std::optional<std::string> data = {})
{
    if (completion)
        completion(NetworkOperationResult(status, std::move(data), -1));
}

// Reads the session when the engine is there and the identifiers are valid; reports "IDs not valid"
// otherwise.
std::optional<NetworkEngine::Session> validSession(const std::shared_ptr<NetworkEngine>& engine,
    const NetworkOperation::Completion& completion)
{
    if (engine) {
        NetworkEngine::Session session = engine->session();
        if (DefaultNetworkOperations::hasValidIDs(session))
            return session;
    }
    report(completion, NetworkStatus::Failure, std::string(DefaultNetworkOperations::invalidIDs));
    return std::nullopt;
}

// An operation that, on every run, reads the session afresh, reports "IDs not valid" when it is not
// usable, and otherwise hands the engine and the session to `send`.
using SessionWork = std::function<void(const std::shared_ptr<NetworkEngine>& engine,
    const NetworkEngine::Session& session, const NetworkOperation::Completion& completion)>;

NetworkOperation sessionOperation(std::string name, NetworkActionType type, SessionWork send)
{
    return NetworkOperation(std::move(name), type, std::nullopt, NetworkSynchronicity::synchronous,
        [send = std::move(send)](NetworkInputPtr, NetworkOperation::Completion completion) {
            auto engine = NetworkEngine::current();
            auto session = validSession(engine, completion);
            if (!session)
                return;
            send(engine, *session, completion);
        });
}

// The shared handler of the finish and the conversion. The engine has already told the host of a
// failure; this logs it and reports the result.
NetworkEngine::Outcome requestHandler(NetworkOperation::Completion completion)
{
    return [completion = std::move(completion)](ErrorPtr error) {
        if (error) {
            log(LogLevel::log, {error});
            report(completion, NetworkStatus::Failure);
            return;
        }
        // The decoded answer holds the buyer's and the cart's details: only its arrival is logged.
        log(LogLevel::log, {"Request succeeded (see trace logs for contents)"});
        report(completion, NetworkStatus::Success);
    };
}

} // namespace

bool DefaultNetworkOperations::hasValidIDs(const NetworkEngine::Session& session)
{
    return session.hasConfig && !session.clientID.empty() && !session.payToken.empty() && !session.authToken.empty();
}

NetworkOperation DefaultNetworkOperations::graphQLPayloadOperation()
{
    return sessionOperation(payloadName, NetworkActionType::Inbound,
        [](const std::shared_ptr<NetworkEngine>& engine, const NetworkEngine::Session& session,
            const NetworkOperation::Completion& completion) {
            engine->fetchPayload(session.authToken, session.payToken, [completion](ErrorPtr error) {
                if (error) {
                    log(LogLevel::error, {"Failed to receive GraphQL payload"});
                    log(LogLevel::error, {error});
                    report(completion, NetworkStatus::Failure);
                    return;
                }
                log(LogLevel::log, {"Received GraphQL payload (see trace logs for contents)"});
                // The payload itself is the buyer's profile, addresses and instruments: never logged.
                log(LogLevel::trace, {"GraphQL payload: <redacted>"});
                report(completion, NetworkStatus::Success);
            });
        });
}

NetworkOperation DefaultNetworkOperations::finishTransactionOperation()
{
    return sessionOperation(finishName, NetworkActionType::Outbound,
        [](const std::shared_ptr<NetworkEngine>& engine, const NetworkEngine::Session& session,
            const NetworkOperation::Completion& completion) {
            if (!session.hasSelectedPlan || !session.selectedPlanId) {
                report(completion, NetworkStatus::Failure, std::string(invalidIDs));
                return;
            }
            engine->finishCheckout(session.authToken, session.payToken, *session.selectedPlanId,
                session.selectedAddressId, session.preferredFundingOptionId, requestHandler(completion));
        });
}

NetworkOperation DefaultNetworkOperations::setConversionOperation()
{
    return sessionOperation(finishName, NetworkActionType::Outbound,
        [](const std::shared_ptr<NetworkEngine>& engine, const NetworkEngine::Session& session,
            const NetworkOperation::Completion& completion) {
            if (!session.conversionType) {
                report(completion, NetworkStatus::Failure, std::string(invalidIDs));
                return;
            }
            engine->setCurrencyConversion(session.authToken, session.payToken, *session.conversionType,
                requestHandler(completion));
        });
}

} // namespace molvan
