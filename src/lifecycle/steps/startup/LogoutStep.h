#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// First step of the logout list: tells the host, clears the buyer's tokens and choices and shows the
// start loading page; the authenticate steps follow on the same sheet.
class LogoutStep final : public StateStep {
public:
    LogoutStep();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
