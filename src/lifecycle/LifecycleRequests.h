#pragma once

#include "config/Environment.h"
#include "molvan/Error.h"

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace molvan {

// The GraphQL operations and the plain fetch the checkout lifecycle's steps send (the client-config,
// eligibility, token-upgrade and realtime session-token operations, and the branded background's GET).
//
// current() is the installed implementation, or the one over the GraphQL client (its queries and the
// plain fetch) when none is installed. Tests install a fake. The environment picks the server (sandbox
// for sandbox, production for live and stage, the custom settings for custom); completions may arrive on
// any thread, once each, with the response's debug ID when a response arrived. Failures are the client's
// request errors.
//
//   if (auto requests = LifecycleRequests::current())
//       requests->updateClientConfig(env, clientID, payToken, [](Result<void> r, auto debugId) { ... });
class LifecycleRequests {
public:
    using DebugId = std::optional<std::string>;

    // The seven variables of the eligibility query, and the client ID and token of its headers.
    struct EligibilityQuery {
        std::string clientID;
        std::string authToken;
        std::string payToken;
        std::string buyerAccessToken;
        std::string nativeAppVersion;
        std::string fundingSource;
        std::string currency;
        std::string buttonSessionID;
        std::string os;
    };
    // What the eligibility answer says (the reason is read only when not eligible).
    struct Eligibility {
        bool eligible = false;
        std::string ineligibilityReason;
    };

    virtual ~LifecycleRequests() = default;

    // "UpdateClientConfig" for the pay token; an empty access token.
    virtual void updateClientConfig(Environment environment, const std::string& clientID, const std::string& payToken,
                                    std::function<void(Result<void>, DebugId)> completion) = 0;
    virtual void checkEligibility(Environment environment, const EligibilityQuery& query,
                                  std::function<void(Result<Eligibility>, DebugId)> completion) = 0;
    // "UPGRADE_LOW_SCOPED_ACCESS_TOKEN"; answers the upgrade's Boolean.
    virtual void upgradeLowScopeAccessToken(Environment environment, const std::string& clientID,
                                            const std::string& authToken, const std::string& payToken,
                                            const std::string& merchantLsat,
                                            std::function<void(Result<bool>, DebugId)> completion) = 0;
    // "GetFireBaseSessionToken"; answers the realtime session token.
    virtual void fetchRealtimeSessionToken(Environment environment, const std::string& sessionID,
                                           const std::string& clientID, const std::string& authToken,
                                           std::function<void(Result<std::string>, DebugId)> completion) = 0;
    // A plain GET without headers; the status is not looked at. Completes with the body, or an error.
    virtual void fetch(const QUrl& url, std::function<void(Result<QByteArray>)> completion) = 0;

    [[nodiscard]] static std::shared_ptr<LifecycleRequests> current();
    static void install(std::shared_ptr<LifecycleRequests> requests);
    // The implementation over the GraphQL client.
    [[nodiscard]] static std::shared_ptr<LifecycleRequests> graphQL();
};

} // namespace molvan
