#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// Takes the sheet off the screen: waits for the error page to finish playing (at most 1 second), then
// removes an embedded sheet at once or dismisses a modal one with its fade.
class DismissPaysheetStep final : public StateStep {
public:
    DismissPaysheetStep();

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
