#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// Upgrades the merchant's low-scope access token with the buyer's token, without waiting for the answer;
// the answer only sets State::upgradedToken (and a failure reaches the host's onError).
class LSATUpgradeTask final : public StateStep {
public:
    LSATUpgradeTask();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
