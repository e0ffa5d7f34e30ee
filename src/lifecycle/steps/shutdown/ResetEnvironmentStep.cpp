#include "lifecycle/steps/shutdown/ResetEnvironmentStep.h"

#include "events/Events.h"
#include "platform/log/Log.h"

namespace molvan {

ResetEnvironmentStep::ResetEnvironmentStep()
    : StateStep(nullptr, "Reset environment", &ResetEnvironmentStep::run)
{
}

void ResetEnvironmentStep::run(std::shared_ptr<State>, StepCompletion completion)
{
    log(LogLevel::log, {"\nReset environment\n=========================\nClean up states, prepare for another checkout start"});
    // Every sdkShutdown listener runs before the block, so each still sees the session as it was.
    Events::fire(EventTypeData::sdkShutdown{}, nullptr, [completion = std::move(completion)] {
        State::shared()->reset();
        if (completion)
            completion(nullptr);
    });
}

} // namespace molvan
