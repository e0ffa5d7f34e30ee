#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// Opens the finishing list: shows the finishing loading page while the payment is approved.
class MoveToFinishingPage final : public StateStep {
public:
    MoveToFinishingPage();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
