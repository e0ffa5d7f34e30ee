#include "lifecycle/steps/startup/InitializeUIStep.h"

#include "lifecycle/LifecycleErrors.h"
#include "lifecycle/SheetServices.h"
#include "molvan/ViewController.h"
#include "platform/log/Log.h"

namespace molvan {

InitializeUIStep::InitializeUIStep()
    : StateStep(nullptr, "Initialize UI", &InitializeUIStep::run)
{
}

void InitializeUIStep::run(std::shared_ptr<State>, StepCompletion completion)
{
    log(LogLevel::log, {"\nInitialize User Interface\n=========================\nOpen the paysheet and show the loading page here. In theory,\nwe should now be able to sleep for a few seconds before anything\nmoves on if we want"});
    auto complete = [&completion](ErrorPtr error) {
        if (completion)
            completion(std::move(error));
    };
    auto state = State::shared();
    auto sheets = SheetServices::current();
    auto presenter = state->presentingViewController();
    // A host that configures and starts in one turn has not seen the queued search for the top-most
    // controller run yet: look now rather than fail.
    if (!presenter) {
        presenter = State::topMostViewController();
        state->setPresentingViewController(presenter);
    }
    // The previous checkout's sheet may still be on its way out and be what the search found: present
    // over the controller under it.
    while (presenter && sheets && sheets->isPaysheetViewController(*presenter) && presenter->presentingViewController())
        presenter = presenter->presentingViewController();
    if (!presenter)
        return complete(SDKGeneralErrors::missingViewController().shared());
    if (sheets && sheets->isPaysheetViewController(*presenter))
        return complete(nullptr); // already a sheet: no second one
    if (!sheets)
        return complete(SDKGeneralErrors::missingService().shared());

    auto sheet = sheets->makePaysheetViewController();
    // Stored before it goes on screen: the sheet follows page changes only while it is the stored one.
    state->setPaysheetViewController(sheet);
    if (state->presentationMode() == PresentationMode::embedded) {
        presenter->embed(sheet);
        return complete(nullptr);
    }
    // Over the top-most presented controller, so the presentation is never refused for a controller that
    // already presents something.
    auto over = presenter->topMostPresented();
    if (!over->present(sheet, true, [completion] {
            if (completion)
                completion(nullptr);
        }))
        complete(SDKGeneralErrors::unknownError("The paysheet could not be presented").shared());
}

} // namespace molvan
