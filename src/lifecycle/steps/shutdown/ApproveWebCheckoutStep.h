#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// After a web checkout: sends the approval found in the completion address's query to the web page as
// the onApprove message, when the address carries a "return_uri" and a realtime link exists.
class ApproveWebCheckoutStep final : public StateStep {
public:
    ApproveWebCheckoutStep();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
