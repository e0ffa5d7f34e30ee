#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// Asks the host (the configuration's onAuthenticate) for the buyer's access token and stores it. No usable
// token cancels the checkout; an error from the host reaches its onError. Only the host's first answer counts.
class AuthenticateStep final : public StateStep {
public:
    AuthenticateStep();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
