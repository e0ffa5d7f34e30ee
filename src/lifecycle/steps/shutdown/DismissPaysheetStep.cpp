#include "lifecycle/steps/shutdown/DismissPaysheetStep.h"

#include "events/Events.h"
#include "lifecycle/SheetServices.h"
#include "lifecycle/Transition.h"
#include "molvan/ViewController.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/log/Log.h"

namespace molvan {

namespace {

void closeSheet(const StepCompletion& completion)
{
    auto done = [completion] {
        if (completion)
            completion(nullptr);
    };
    auto state = State::shared();
    auto sheet = state->paysheetViewController();
    if (!sheet) {
        // Nothing to close.
        done();
        return;
    }
    if (state->presentationMode() == PresentationMode::embedded) {
        sheet->unembed();
        done();
        return;
    }
    // Dismiss through the controller that presents the sheet, so the sheet goes with whatever it presents
    // in turn. A sheet that is not presented (already gone) has nothing to close; asking the host's
    // controller to dismiss would take the host's own screen away instead.
    if (auto presenter = sheet->presentingViewController()) {
        presenter->dismiss(true, std::move(done));
        return;
    }
    done();
}

} // namespace

DismissPaysheetStep::DismissPaysheetStep()
    : StateStep(nullptr, "Dismiss UI", &DismissPaysheetStep::run)
{
}

void DismissPaysheetStep::run(std::shared_ptr<State>, StepCompletion completion)
{
    log(LogLevel::log, {"\nDismiss User Interface\n=========================\nClose the paysheet, then fade out the scrim and finally dismiss\nthe view controller."});
    auto pages = SheetServices::current();
    if (State::shared()->didCancel()) {
        EventTypeData::uiPageDidChange change;
        if (pages) {
            change.oldPage = pages->currentPage();
            change.newPage = pages->undefinedPage();
        }
        Events::fire(change);
        closeSheet(completion);
        return;
    }
    if (pages && pages->currentPageId() == loadingPageId<Transition::Error>() && !pages->errorPageTransitionFinished()) {
        // Let the error page play; the sheet closes a second later whatever the page does meanwhile.
        dispatch::Queue::main().asyncAfter(platform::seconds(1.0), [completion = std::move(completion)] { closeSheet(completion); });
        return;
    }
    // The shutdown page, a finished error page, or a page these lists never show (closing at once rather
    // than leaving the sheet on screen for ever).
    closeSheet(completion);
}

} // namespace molvan
