#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// Last of the authenticate steps: shows the home page, unless the checkout was cancelled.
class MoveToHomepageStep final : public StateStep {
public:
    MoveToHomepageStep();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
