#include "lifecycle/steps/shutdown/DismissPaysheetStep.h"
#include "lifecycle/steps/shutdown/MoveToShutdownPage.h"
#include "lifecycle/steps/shutdown/ResetEnvironmentStep.h"
#include "lifecycle/steps/shutdown/ShutdownFirebaseStep.h"
#include "lifecycle/steps/startup/AuthenticateStep.h"
#include "lifecycle/steps/startup/EligibilityStep.h"
#include "lifecycle/steps/startup/InitializeUIStep.h"
#include "lifecycle/steps/startup/LSATUpgradeTask.h"
#include "lifecycle/steps/startup/MoveToHomepageStep.h"

#include "BusRecorder.h"
#include "LifecycleFixture.h"

#include <thread>

using namespace molvan;
using namespace molvan::test;

namespace {

// Whole step lists, as the engine builds and runs them, over the fakes.
class StepListTest : public LifecycleFixture {
protected:
    std::shared_ptr<StateProcessor> authenticateList()
    {
        return StateProcessor::create({std::make_shared<AuthenticateStep>(), std::make_shared<EligibilityStep>(),
                                       std::make_shared<LSATUpgradeTask>(), std::make_shared<MoveToHomepageStep>()},
                                      &dispatch::Queue::main());
    }
};

} // namespace

TEST_F(StepListTest, AHostAndAServerAnsweringFromTheirOwnThreadsMoveTheListOnceOnTheMainThread)
{
    Log::setDebuggingEnabled(true);
    const std::string accessToken = "A21AAbuyer-access-token-secret";
    const std::string lsat = "LSAT-merchant-low-scope-secret";
    auto config = useExtendedConfig();
    CheckoutConfig::AuthenticateAnswer answer;
    config->onAuthenticateValue = [&](CheckoutConfig::AuthenticateAnswer a) { answer = std::move(a); };
    state->setLsatAccessToken(lsat);
    engine->props = MessageData{.facilitatorAccessToken = "FAT-facilitator-secret", .buttonSessionID = "BS"};

    authenticateList()->go(state);
    ASSERT_TRUE(answer);
    std::thread host([&] {
        answer(accessToken, nullptr);
        answer(std::string("A21AAsecond-answer-token"), nullptr); // heard once
    });
    host.join();
    ASSERT_TRUE(pumpUntil([&] { return requests->eligibilities.size() == 1; }));
    EXPECT_EQ(requests->eligibilities[0].query.authToken, accessToken);
    std::thread network([&] { requests->eligibilities[0].done(LifecycleRequests::Eligibility{true, ""}, std::nullopt); });
    network.join();
    ASSERT_TRUE(pumpUntil([&] { return !sheet->presented.empty(); }));
    pumpEvents();
    Log::restoreDefaults();

    EXPECT_EQ(sheet->presented, (std::vector<std::string>{"HomePage"}));
    EXPECT_EQ(requests->eligibilities.size(), 1u);
    ASSERT_EQ(requests->upgrades.size(), 1u);
    EXPECT_EQ(state->authToken(), accessToken);
    // With every gate open, no captured line holds a token.
    const std::string all = logs.all();
    for (const std::string& secret : {accessToken, lsat, std::string("FAT-facilitator-secret")})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
}

TEST_F(StepListTest, AStartupListWithoutPresenterStopsWithOneReportedError)
{
    BusRecorder errors(EventType::onError);
    auto list = StateProcessor::create({std::make_shared<InitializeUIStep>(), std::make_shared<MoveToHomepageStep>()},
                                       &dispatch::Queue::main());
    list->go(state);
    ASSERT_EQ(errors.received.size(), 1u);
    EXPECT_EQ(errors.at<EventTypeData::onError>(0)->error->description(), "missingViewController");
    EXPECT_EQ(logs.count("Error: missingViewController"), 1u);
    EXPECT_EQ(tracking->withMethod("bug").size(), 1u);
    EXPECT_TRUE(sheet->presented.empty());
}

TEST_F(StepListTest, ACancelledShutdownListEndsInTheResetAndItsFinalCallback)
{
    auto config = usePlainConfig();
    state->setDidCancel(true);
    bool finished = false;
    auto list = StateProcessor::create({std::make_shared<MoveToShutdownPage>(), std::make_shared<ShutdownFirebaseStep>(),
                                        std::make_shared<DismissPaysheetStep>(), std::make_shared<ResetEnvironmentStep>()},
                                       &dispatch::Queue::main());
    list->go(state, std::make_shared<StateStep>(nullptr, std::nullopt, [&](auto, auto) { finished = true; }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(state->config(), nullptr);
    EXPECT_TRUE(sheet->presented.empty()); // a cancelled session shows no shutdown page
}
