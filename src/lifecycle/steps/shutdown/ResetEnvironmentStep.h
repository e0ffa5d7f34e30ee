#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// Announces the end of the session (sdkShutdown, heard while the configuration is still there), then
// resets the session state.
class ResetEnvironmentStep final : public StateStep {
public:
    ResetEnvironmentStep();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
