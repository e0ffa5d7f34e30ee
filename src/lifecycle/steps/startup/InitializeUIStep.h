#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// Creates the sheet and puts it on screen over the host's controller: presented (the step completes when
// the presentation has finished) or embedded as a child (completes at once).
class InitializeUIStep final : public StateStep {
public:
    InitializeUIStep();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
