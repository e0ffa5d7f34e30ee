#pragma once

#include "core/Json.h"
#include "core/SandboxState.h"

#include <map>
#include <string>

namespace molvan::sandbox {

struct Answer {
    int status = 200;
    Json body;
    std::string fixture;
};

// The answer to a checked GraphQL operation (`label` as GraphqlModule names it), built from the fixture
// that the pay token chooses and the checkout record the sandbox keeps for that token. The buyer access
// token (the request's token header) may name another buyer (SandboxState::buyerFor), who then stands in
// the payload and the approval in place of the fixture's own.
[[nodiscard]] Answer answerOperation(SandboxState& state, const std::string& label,
    const std::map<std::string, std::string>& variables, const std::string& accessToken = {});

} // namespace molvan::sandbox
