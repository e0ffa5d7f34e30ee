#include "lifecycle/LifecycleRequests.h"

#include "models/payload/MolvanSessionTokenResponse.h"
#include "models/payload/StartupResponses.h"
#include "network/ClientConfigQuery.h"
#include "network/EligibilityQuery.h"
#include "network/Fetch.h"
#include "network/GraphQLServer.h"
#include "network/LsatUpgradeQuery.h"
#include "network/QueryExecutor.h"
#include "network/RTDBSessionTokenQuery.h"
#include "platform/service/Installed.h"

namespace molvan {

namespace {

ErrorPtr shared(RequestError error)
{
    return std::make_shared<const RequestError>(std::move(error));
}

// Sends `query` and hands its decoded answer, mapped by `map`, with the query's debug ID to `completion`.
template<typename Response, typename Value, typename Map>
void run(std::shared_ptr<NetworkQuery> query, Environment environment,
         std::function<void(Result<Value>, LifecycleRequests::DebugId)> completion, Map map, CodeLocation where)
{
    QueryExecutor::execute<Response>(query, GraphQLServer::forEnvironment(environment),
        [query, completion = std::move(completion), map = std::move(map)](std::expected<Response, RequestError> answer) {
            if (!answer)
                return completion(std::unexpected(shared(std::move(answer.error()))), query->debugId());
            completion(map(*answer), query->debugId());
        },
        std::move(where));
}

class GraphQLLifecycleRequests final : public LifecycleRequests {
public:
    void updateClientConfig(Environment environment, const std::string& clientID, const std::string& payToken,
                            std::function<void(Result<void>, DebugId)> completion) override
    {
        run<ClientConfigResponse, void>(std::make_shared<ClientConfigQuery>(clientID, payToken), environment,
            std::move(completion), [](const ClientConfigResponse&) { return Result<void>(); },
            CodeLocation::here("UpdateClientConfigStep.init()"));
    }

    void checkEligibility(Environment environment, const EligibilityQuery& q,
                          std::function<void(Result<Eligibility>, DebugId)> completion) override
    {
        auto query = std::make_shared<molvan::EligibilityQuery>(q.clientID, q.authToken, q.payToken, q.buyerAccessToken,
            q.nativeAppVersion, q.fundingSource, q.currency, q.buttonSessionID, q.os);
        run<EligibilityResponse, Eligibility>(query, environment, std::move(completion),
            [](const EligibilityResponse& r) { return Result<Eligibility>(Eligibility{r.eligibility(), r.ineligibilityReason()}); },
            CodeLocation::here("EligibilityStep.init()"));
    }

    void upgradeLowScopeAccessToken(Environment environment, const std::string& clientID, const std::string& authToken,
                                    const std::string& payToken, const std::string& merchantLsat,
                                    std::function<void(Result<bool>, DebugId)> completion) override
    {
        run<LSATResult, bool>(std::make_shared<LsatUpgradeQuery>(clientID, authToken, payToken, merchantLsat), environment,
            std::move(completion), [](const LSATResult& r) { return Result<bool>(r.upgradeLowScopeAccessToken()); },
            CodeLocation::here("LSATUpgradeTask.init()"));
    }

    void fetchRealtimeSessionToken(Environment environment, const std::string& sessionID, const std::string& clientID,
                                   const std::string& authToken,
                                   std::function<void(Result<std::string>, DebugId)> completion) override
    {
        run<MolvanSessionTokenResponse, std::string>(std::make_shared<RTDBSessionTokenQuery>(sessionID, clientID, authToken),
            environment, std::move(completion),
            [](const MolvanSessionTokenResponse& r) { return Result<std::string>(r.sessionToken()); },
            CodeLocation::here("InitializeFirebaseStep.init()"));
    }

    void fetch(const QUrl& url, std::function<void(Result<QByteArray>)> completion) override
    {
        molvan::fetch(url.toString(QUrl::FullyEncoded).toStdString(), "GET", std::nullopt, std::nullopt, std::nullopt,
            dispatch::Queue::global(dispatch::Qos::userInitiated), &dispatch::Queue::main(),
            [completion = std::move(completion)](std::optional<std::string> bytes, std::optional<http::HttpResponse>, ErrorPtr error) {
                if (error)
                    return completion(std::unexpected(std::move(error)));
                const std::string body = bytes.value_or(std::string());
                completion(QByteArray(body.data(), static_cast<qsizetype>(body.size())));
            });
    }
};

} // namespace

std::shared_ptr<LifecycleRequests> LifecycleRequests::graphQL()
{
    static const auto requests = std::make_shared<GraphQLLifecycleRequests>();
    return requests;
}

std::shared_ptr<LifecycleRequests> LifecycleRequests::current()
{
    return platform::Installed<LifecycleRequests>::getOr(&LifecycleRequests::graphQL);
}

void LifecycleRequests::install(std::shared_ptr<LifecycleRequests> requests)
{
    platform::Installed<LifecycleRequests>::set(std::move(requests));
}

} // namespace molvan
