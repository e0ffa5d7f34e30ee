#pragma once

#include "core/Module.h"

#include <string>
#include <vector>

namespace molvan::sandbox {

// POST /graphql: answers every operation the checkout sends from the fixture its pay token chooses.
//
// It checks what a real endpoint would: the body is a JSON object with a "query" text and a "variables"
// object of texts; the document names a known operation; every variable is declared and every
// non-null variable is given; and the seven request headers are there with the values they must
// carry. A request that fails a check gets status 400 with a GraphQL "errors" list naming each
// problem, and the log entry lists them under "problems".
//
// The operation label in the log (and for faults) is the document's operation name; the state-only
// poll of GET_USER_AND_CHECKOUT_SESSION is labelled "GET_USER_AND_CHECKOUT_SESSION/state".
class GraphqlModule final : public Module {
public:
    [[nodiscard]] std::string name() const override { return "graphql"; }
    void registerRoutes(Router& router) override;

    // The label of a request body (see above); empty when the body names no operation.
    [[nodiscard]] static std::string operationLabel(const std::string& body);
};

} // namespace molvan::sandbox
