#include "lifecycle/steps/shutdown/DismissPaysheetStep.h"
#include "lifecycle/steps/shutdown/ResetEnvironmentStep.h"
#include "lifecycle/steps/shutdown/ShutdownFirebaseStep.h"
#include "lifecycle/steps/startup/InitializeUIStep.h"

#include "BusRecorder.h"
#include "LifecycleFixture.h"
#include "support/VirtualClock.h"

#include <QWidget>

using namespace molvan;
using namespace molvan::test;

namespace {

class ShutdownStepsTest : public LifecycleFixture {
protected:
    std::shared_ptr<ui::ViewController> host;
    std::vector<OnApprove> sent;

    void SetUp() override
    {
        LifecycleFixture::SetUp();
        host = std::make_shared<ui::ViewController>();
        host->view()->resize(390, 844);
        host->view()->show();
    }
    void TearDown() override
    {
        host.reset();
        LifecycleFixture::TearDown();
    }

    std::shared_ptr<FakeExtendedConfig> realtimeCheckout()
    {
        auto config = useExtendedConfig();
        engine->closures.onApproveRTDBMessageClosure = [this](const OnApprove& message) { sent.push_back(message); };
        return config;
    }
    std::shared_ptr<const CheckoutCompleteResult> approval(std::optional<std::string> userId, std::optional<std::string> paymentID)
    {
        auto result = fakeModel<CheckoutCompleteResult>();
        reader->approvals[result.get()] = {std::move(userId), std::move(paymentID)};
        return result;
    }
    // Puts a sheet on screen the way "Initialize UI" does, and lets its presentation finish.
    std::shared_ptr<ui::ViewController> presentSheet(VirtualClock& clock)
    {
        auto config = usePlainConfig();
        config->presenter = host;
        state->setConfig(config);
        auto outcome = runStep<InitializeUIStep>();
        clock.advance(platform::seconds(1));
        EXPECT_TRUE(outcome->completed);
        return state->paysheetViewController();
    }
};

} // namespace

TEST_F(ShutdownStepsTest, ShutdownFirebaseHasNothingToSendWithoutARealtimeApproval)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"plain configuration", [&] { usePlainConfig(); }},
        {"no realtime part", [&] { realtimeCheckout()->firebaseConfigured = false; }},
        {"cancelled", [&] { realtimeCheckout(); state->setDidCancel(true); }},
        {"no realtime link wired", [&] { realtimeCheckout(); engine->closures.onApproveRTDBMessageClosure = nullptr; }},
        {"no approval in the session", [&] { realtimeCheckout(); }},
        {"failed approval", [&] {
             realtimeCheckout();
             Events::fire(EventTypeData::sdkApprovePayment{nullptr, makeError("declined")});
         }},
        {"approval without a buyer id", [&] {
             realtimeCheckout();
             Events::fire(EventTypeData::sdkApprovePayment{approval(std::nullopt, "PAY-1"), nullptr});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Events::resetForConfiguration();
        state->reset();
        sent.clear();
        c.arrange();
        auto outcome = runStep<ShutdownFirebaseStep>();
        EXPECT_TRUE(outcome->completed);
        EXPECT_TRUE(sent.empty());
    }
}

TEST_F(ShutdownStepsTest, ShutdownFirebaseSendsTheApprovalAndWaitsUntilItIsStored)
{
    realtimeCheckout();
    Events::fire(EventTypeData::sdkApprovePayment{approval("BUYER-1", "PAY-1"), nullptr});
    auto outcome = runStep<ShutdownFirebaseStep>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (OnApprove{"EC-PAYTOKEN", "BUYER-1", "PAY-1", std::nullopt}));
    EXPECT_FALSE(outcome->completed);
    Events::fire(EventTypeData::onApproveRTDBMessage{});
    EXPECT_TRUE(outcome->completed);
    // A later confirmation or approval changes nothing (the outcome asserts a single completion).
    Events::fire(EventTypeData::onApproveRTDBMessage{});
    Events::fire(EventTypeData::sdkApprovePayment{approval("BUYER-2", "PAY-2"), nullptr});
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ShutdownStepsTest, ShutdownFirebaseGoesOnAfterFiveSecondsWithoutConfirmation)
{
    VirtualClock clock;
    realtimeCheckout();
    Events::fire(EventTypeData::sdkApprovePayment{approval("BUYER-1", "PAY-1"), nullptr});
    auto outcome = runStep<ShutdownFirebaseStep>();
    clock.advance(platform::seconds(4.9));
    EXPECT_FALSE(outcome->completed);
    clock.advance(platform::seconds(0.1));
    EXPECT_TRUE(outcome->completed);
    Events::fire(EventTypeData::onApproveRTDBMessage{}); // too late: not a second completion
}

TEST_F(ShutdownStepsTest, ResetEnvironmentAnnouncesTheEndWhileTheConfigurationIsStillThere)
{
    usePlainConfig();
    state->setAuthToken("token");
    bool sawConfig = false;
    Events::listen(EventType::sdkShutdown, "test: shutdown", EventPlayback::none,
                   [&](const EventTypeData&, const ErrorPtr&) { sawConfig = state->config() != nullptr; });
    auto outcome = runStep<ResetEnvironmentStep>();
    EXPECT_TRUE(sawConfig);
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(state->config(), nullptr);
    EXPECT_EQ(state->authToken(), "");

    // Without a completion the state is reset all the same.
    usePlainConfig();
    std::make_shared<ResetEnvironmentStep>()->function()(state, nullptr);
    EXPECT_EQ(state->config(), nullptr);
}

TEST_F(ShutdownStepsTest, DismissWaitsForTheErrorPageAtMostOneSecond)
{
    VirtualClock clock;
    auto sheetController = presentSheet(clock);
    ASSERT_NE(sheetController, nullptr);
    sheet->current = "LoadingPage<Error>";
    auto outcome = runStep<DismissPaysheetStep>();
    clock.advance(platform::seconds(0.9));
    EXPECT_FALSE(outcome->completed);
    EXPECT_EQ(host->presentedViewController(), sheetController);
    clock.advance(platform::seconds(0.1)); // the closing starts; the fade-out follows
    clock.advance(platform::seconds(1));
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

TEST_F(ShutdownStepsTest, DismissClosesAtOnceOnTheShutdownPageAFinishedErrorPageOrAnUnexpectedPage)
{
    for (std::string page : {"LoadingPage<Shutdown>", "LoadingPage<Error>", "HomePage"}) {
        SCOPED_TRACE(page);
        VirtualClock clock;
        presentSheet(clock);
        sheet->current = page;
        sheet->errorFinished = true;
        auto outcome = runStep<DismissPaysheetStep>();
        clock.advance(platform::seconds(0.5)); // the fade, no waiting for the page
        EXPECT_TRUE(outcome->completed);
        EXPECT_EQ(host->presentedViewController(), nullptr);
    }
}

TEST_F(ShutdownStepsTest, DismissOfACancelledSessionAnnouncesNoPageAndCloses)
{
    VirtualClock clock;
    presentSheet(clock);
    sheet->current = "HomePage";
    state->setDidCancel(true);
    BusRecorder pageChanges(EventType::uiPageDidChange);
    auto outcome = runStep<DismissPaysheetStep>();
    EXPECT_EQ(pageChanges.received.size(), 1u);
    clock.advance(platform::seconds(0.5));
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

TEST_F(ShutdownStepsTest, AnEmbeddedSheetIsRemovedAtOnce)
{
    auto config = useExtendedConfig();
    config->mode = PresentationMode::embedded;
    config->presenter = host;
    state->setConfig(config);
    auto shown = runStep<InitializeUIStep>();
    ASSERT_TRUE(shown->completed); // embedding completes inside the step
    auto sheetController = state->paysheetViewController();
    ASSERT_EQ(sheetController->parent(), host);
    EXPECT_EQ(sheetController->view()->geometry(), host->view()->rect());

    sheet->current = "LoadingPage<Shutdown>";
    auto outcome = runStep<DismissPaysheetStep>();
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(sheetController->parent(), nullptr);
    EXPECT_TRUE(host->children().empty());
}

TEST_F(ShutdownStepsTest, DismissWithNothingToCloseCompletesAtOnceAndLeavesTheHostAlone)
{
    auto other = std::make_shared<ui::ViewController>();
    ASSERT_TRUE(host->present(other, false));
    auto config = usePlainConfig();
    config->presenter = host;
    state->setConfig(config);
    sheet->current = "LoadingPage<Shutdown>";
    auto outcome = runStep<DismissPaysheetStep>();
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(host->presentedViewController(), other);
}
