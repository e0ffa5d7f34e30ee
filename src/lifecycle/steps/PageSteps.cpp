#include "analytics/TrackingService.h"
#include "lifecycle/SheetServices.h"
#include "lifecycle/Transition.h"
#include "lifecycle/steps/error/MoveToErrorPageStep.h"
#include "lifecycle/steps/shutdown/MoveToFinishingPage.h"
#include "lifecycle/steps/shutdown/MoveToShutdownPage.h"
#include "lifecycle/steps/startup/MoveToHomepageStep.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/log/Log.h"

// The four page-moving steps share one file: they differ only in their page, banner and tracking.

namespace molvan {

namespace {

void present(const std::string& pageId)
{
    if (auto sheet = SheetServices::current())
        sheet->presentPage(pageId);
}

void trackExit(const std::string& outcome, const std::string& text, const CodeLocation& where)
{
    if (auto tracking = TrackingService::current())
        tracking->trackTransition("exit_app", where, outcome, "internal_utilities", text);
}

} // namespace

MoveToHomepageStep::MoveToHomepageStep()
    : StateStep(nullptr, "MoveToHomepageStep", &MoveToHomepageStep::run)
{
}

void MoveToHomepageStep::run(std::shared_ptr<State>, StepCompletion completion)
{
    log(LogLevel::log, {"\nMoving To The Homepage\n======================\nAll previous steps were executed properly, move to the home\npage as the next step."});
    if (!State::shared()->didCancel())
        present(std::string(homePageId));
    if (completion)
        completion(nullptr);
}

MoveToFinishingPage::MoveToFinishingPage()
    : StateStep(nullptr, "Finishing checkout", &MoveToFinishingPage::run)
{
}

void MoveToFinishingPage::run(std::shared_ptr<State>, StepCompletion completion)
{
    log(LogLevel::log, {"\nMove to the Finishing Page\n=========================\nPresent the finnishing page that shows a finishing message"});
    present(loadingPageId<Transition::Finishing>());
    if (completion)
        completion(nullptr);
}

MoveToShutdownPage::MoveToShutdownPage()
    : StateStep(nullptr, "Dismiss UI", &MoveToShutdownPage::run)
{
}

void MoveToShutdownPage::run(std::shared_ptr<State>, StepCompletion completion)
{
    log(LogLevel::log, {"\nMove to the Shutdown Page\n=========================\nPresent the loading like page that shows shutdown messaging"});
    if (!State::shared()->didCancel()) {
        trackExit("succeeded", "Purchase happened.", CodeLocation::here("MoveToShutdownPage.init()"));
        present(loadingPageId<Transition::Shutdown>());
    }
    if (completion)
        completion(nullptr);
}

MoveToErrorPageStep::MoveToErrorPageStep()
    : StateStep(nullptr, "Received Error", &MoveToErrorPageStep::run)
{
}

void MoveToErrorPageStep::run(std::shared_ptr<State> context, StepCompletion completion)
{
    log(LogLevel::log, {"\nMove to the Error Page\n=========================\nPresent the loading like page that shows error messaging"});
    trackExit("attempted", "Not successful purchase", CodeLocation::here("MoveToErrorPageStep.init()"));
    present(loadingPageId<Transition::Error>());
    // Always asynchronous, even with no delay: the list goes on after the work already queued.
    const double delay = context && context->didCancel() ? 0.0 : 3.5;
    dispatch::Queue::main().asyncAfter(platform::seconds(delay), [completion = std::move(completion)] {
        if (completion)
            completion(nullptr);
    });
}

} // namespace molvan
