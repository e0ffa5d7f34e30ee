#pragma once

#include "config/NetworkOperation.h"
#include "network/NetworkEngine.h"

namespace molvan {

// The ready-made operations through which the step lists send their main requests. Each read builds a
// new operation; each run reads the session afresh, checks it, and hands one request to the engine.
//
//   graphQLPayloadOperation()     "GraphQL Payload", Inbound: the checkout payload
//   finishTransactionOperation()  "GraphQL Finish Transaction", Outbound: the payment approval
//   setConversionOperation()      the same name, Outbound: the conversion alone (for host code; the
//                                 checkout itself never registers it)
//
// Every result has code -1. A missing configuration, client ID, pay token or access token (and, for the
// finish, a selected plan with an id; for the conversion, a conversion choice) gives Failure with the
// data "IDs not valid" and sends nothing. A failed request gives Failure without data, a successful one
// Success without data.
//
//   table[NetworkActionType::Inbound].push_back(DefaultNetworkOperations::graphQLPayloadOperation());
class DefaultNetworkOperations {
public:
    [[nodiscard]] static NetworkOperation graphQLPayloadOperation();
    [[nodiscard]] static NetworkOperation finishTransactionOperation();
    [[nodiscard]] static NetworkOperation setConversionOperation();

    // Client ID, pay token and access token all there.
    [[nodiscard]] static bool hasValidIDs(const NetworkEngine::Session& session);

    static constexpr const char* payloadName = "GraphQL Payload";
    static constexpr const char* finishName = "GraphQL Finish Transaction";
    static constexpr const char* invalidIDs = "IDs not valid";
};

} // namespace molvan
