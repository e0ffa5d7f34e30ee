#include "lifecycle/steps/startup/LogoutStep.h"

#include "lifecycle/Transition.h"
#include "lifecycle/SheetServices.h"

#include <iostream>

namespace molvan {

LogoutStep::LogoutStep()
    : StateStep(nullptr, "Reset after logout", &LogoutStep::run)
{
}

void LogoutStep::run(std::shared_ptr<State>, StepCompletion completion)
{
    // Printed straight to standard output, whatever the logger's settings.
    std::cout << "\nReset environment after logout\n=========================\nClean up states, prepare for new login\n"
              << std::flush;
    auto state = State::shared();
    // The host hears of it first, while the old tokens and choices are still there.
    if (const auto& config = state->config()) {
        if (auto onLogout = config->onLogout())
            onLogout();
    }
    state->resetForLogout();
    if (auto sheet = SheetServices::current()) {
        // Before anything else shows: the loading page keeps the header's picture in view.
        sheet->forgetBuyer();
        sheet->presentPage(loadingPageId<Transition::Start>());
    }
    if (completion)
        completion(nullptr);
}

} // namespace molvan
