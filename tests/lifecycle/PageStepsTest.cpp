#include "lifecycle/Transition.h"
#include "lifecycle/steps/error/MoveToErrorPageStep.h"
#include "lifecycle/steps/shutdown/MoveToFinishingPage.h"
#include "lifecycle/steps/shutdown/MoveToShutdownPage.h"
#include "lifecycle/steps/startup/MoveToHomepageStep.h"

#include "LifecycleFixture.h"
#include "support/VirtualClock.h"

using namespace molvan;
using namespace molvan::test;

namespace {

class PageStepsTest : public LifecycleFixture {};

} // namespace

TEST_F(PageStepsTest, EachStepShowsItsPageAndACancelledSessionSkipsHomeAndShutdown)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<StepOutcome>()> run;
        std::string page;
        bool shownWhenCancelled;
        const char* exitOutcome; // the "exit_app" transition record, if any
    };
    const Case cases[] = {
        {"home", [] { return runStep<MoveToHomepageStep>(); }, "HomePage", false, nullptr},
        {"finishing", [] { return runStep<MoveToFinishingPage>(); }, "LoadingPage<Finishing>", true, nullptr},
        {"shutdown", [] { return runStep<MoveToShutdownPage>(); }, "LoadingPage<Shutdown>", false, "succeeded"},
    };
    for (const auto& c : cases) {
        for (bool cancelled : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (cancelled ? " cancelled" : ""));
            sheet->presented.clear();
            tracking->clear();
            state->setDidCancel(cancelled);
            auto outcome = c.run();
            EXPECT_TRUE(outcome->completed);
            const bool shown = !cancelled || c.shownWhenCancelled;
            EXPECT_EQ(sheet->presented, shown ? std::vector<std::string>{c.page} : std::vector<std::string>{});
            const auto exits = tracking->named("exit_app");
            EXPECT_EQ(exits.size(), c.exitOutcome && shown ? 1u : 0u);
            if (!exits.empty()) {
                EXPECT_EQ(exits[0].outcome, c.exitOutcome);
                EXPECT_EQ(exits[0].state, "internal_utilities");
                EXPECT_EQ(exits[0].message, "Purchase happened.");
            }
        }
    }
}

TEST_F(PageStepsTest, TheErrorPageHoldsTheListThreeAndAHalfSeconds)
{
    VirtualClock clock;
    auto outcome = runStep<MoveToErrorPageStep>();
    EXPECT_EQ(sheet->presented, (std::vector<std::string>{"LoadingPage<Error>"}));
    ASSERT_EQ(tracking->named("exit_app").size(), 1u);
    EXPECT_EQ(tracking->named("exit_app")[0].outcome, "attempted");
    EXPECT_EQ(tracking->named("exit_app")[0].message, "Not successful purchase");
    clock.advance(platform::seconds(3.4));
    EXPECT_FALSE(outcome->completed);
    clock.advance(platform::seconds(0.1));
    EXPECT_TRUE(outcome->completed);
}

TEST_F(PageStepsTest, TheErrorPageOfACancelledSessionGoesOnAtTheNextTurnNotInsideItsCall)
{
    VirtualClock clock;
    state->setDidCancel(true);
    auto outcome = runStep<MoveToErrorPageStep>();
    EXPECT_FALSE(outcome->completed);
    EXPECT_EQ(sheet->presented, (std::vector<std::string>{"LoadingPage<Error>"}));
    clock.runDue();
    EXPECT_TRUE(outcome->completed);
}

TEST_F(PageStepsTest, WithoutAContextTheErrorPageWaitsTheFullTime)
{
    VirtualClock clock;
    state->setDidCancel(true);
    auto outcome = runStep<MoveToErrorPageStep>(nullptr);
    clock.runDue();
    EXPECT_FALSE(outcome->completed);
    clock.advance(platform::seconds(3.5));
    EXPECT_TRUE(outcome->completed);
}

TEST_F(PageStepsTest, AStepWithoutCompletionStillShowsItsPage)
{
    auto step = std::make_shared<MoveToFinishingPage>();
    step->function()(state, nullptr);
    EXPECT_EQ(sheet->presented, (std::vector<std::string>{"LoadingPage<Finishing>"}));
    EXPECT_EQ(step->id(), "Finishing checkout");
    EXPECT_EQ(std::make_shared<MoveToShutdownPage>()->id(), "Dismiss UI");
    EXPECT_EQ(std::make_shared<MoveToErrorPageStep>()->id(), "Received Error");
    EXPECT_EQ(loadingPageId<Transition::Start>(), "LoadingPage<Start>");
}
