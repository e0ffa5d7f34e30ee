#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// Asks the API whether the buyer may use the native checkout (not in sandbox, not when the props force it,
// only for an extended configuration). An ineligible buyer or a failed request goes to the web fallback
// and the list ends here.
class EligibilityStep final : public StateStep {
public:
    EligibilityStep();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
