#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// Opens the error list: shows the error loading page and holds the list 3.5 seconds (no time when the
// checkout was cancelled) so the buyer can read it.
class MoveToErrorPageStep final : public StateStep {
public:
    MoveToErrorPageStep();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
