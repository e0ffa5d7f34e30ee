#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// Opens the shutdown lists: shows the shutdown loading page, unless the checkout was cancelled.
class MoveToShutdownPage final : public StateStep {
public:
    MoveToShutdownPage();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
