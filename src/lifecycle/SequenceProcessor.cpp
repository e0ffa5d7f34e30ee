#include "lifecycle/SequenceProcessor.h"

#include "analytics/TrackingService.h"
#include "events/Events.h"
#include "platform/log/Log.h"

namespace molvan::detail {

void reportStepFailure(const ErrorPtr& error)
{
    // The report names the engine's completion as its origin, whichever step failed.
    const CodeLocation where("SequenceProcessor.h", "makeNext(context:)", 132);
    if (auto tracking = TrackingService::current())
        tracking->bug(std::nullopt, error, where);
    log(LogLevel::log, {"Error: " + (error ? error->description() : std::string("nil"))}, LogAudience::firstParty,
        LogGating::debugging, " ", "\n", where);
    // Delivered on the main thread before fire returns; from another thread this waits for it.
    Events::fire(EventTypeData::onError{error, {}, EventTypeData::ErrorConsequence::listStopped});
}

} // namespace molvan::detail
