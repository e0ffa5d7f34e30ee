#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// For a checkout started from the web button: tells the API the checkout runs natively. A failed request
// reports the error, hands the checkout to the web fallback and ends the startup list here.
class UpdateClientConfigStep final : public StateStep {
public:
    UpdateClientConfigStep();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
