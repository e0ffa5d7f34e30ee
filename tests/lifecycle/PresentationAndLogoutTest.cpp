#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/LifecycleErrors.h"
#include "lifecycle/steps/shutdown/ApproveWebCheckoutStep.h"
#include "lifecycle/steps/startup/InitializeUIStep.h"
#include "lifecycle/steps/startup/LogoutStep.h"

#include "LifecycleFixture.h"
#include "support/VirtualClock.h"

#include <QWidget>

#include <iostream>
#include <sstream>

using namespace molvan;
using namespace molvan::test;

namespace {

class InitializeUIStepTest : public LifecycleFixture {
protected:
    std::shared_ptr<ui::ViewController> host = [] {
        auto c = std::make_shared<ui::ViewController>();
        c->view()->resize(390, 844);
        return c;
    }();
};

} // namespace

TEST_F(InitializeUIStepTest, WithoutAnyPresenterTheStartupListStopsWithMissingViewController)
{
    auto outcome = runStep<InitializeUIStep>();
    ASSERT_TRUE(outcome->completed);
    auto error = std::dynamic_pointer_cast<const SDKGeneralErrors>(outcome->error);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->kind(), SDKGeneralErrors::Kind::missingViewController);
    EXPECT_EQ(sheet->sheetsMade, 0);
    EXPECT_EQ(state->paysheetViewController(), nullptr);
}

TEST_F(InitializeUIStepTest, AModalSheetCompletesTheStepOnlyWhenThePresentationHasFinished)
{
    VirtualClock clock;
    auto config = usePlainConfig();
    config->presenter = host;
    state->setConfig(config);
    auto outcome = runStep<InitializeUIStep>();
    auto made = state->paysheetViewController();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(host->presentedViewController(), made);
    EXPECT_FALSE(outcome->completed);
    clock.advance(ui::ViewController::transitionDuration);
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(outcome->error, nullptr);
}

TEST_F(InitializeUIStepTest, ConfiguredAndStartedInOneTurnTheTopMostControllerIsFoundThereAndThen)
{
    VirtualClock clock;
    ui::KeyWindow::set(host);
    auto alert = std::make_shared<ui::ViewController>();
    ASSERT_TRUE(host->present(alert, false));
    usePlainConfig(); // no presenter named: the search is only queued
    auto outcome = runStep<InitializeUIStep>();
    clock.advance(platform::seconds(1));
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(outcome->error, nullptr);
    // Over the top-most presented controller.
    EXPECT_EQ(alert->presentedViewController(), state->paysheetViewController());
}

TEST_F(InitializeUIStepTest, APresenterThatIsAlreadyASheetGetsNoSecondSheet)
{
    auto config = usePlainConfig();
    config->presenter = std::make_shared<FakePaysheetViewController>();
    state->setConfig(config);
    auto outcome = runStep<InitializeUIStep>();
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(outcome->error, nullptr);
    EXPECT_EQ(sheet->sheetsMade, 0);
}

TEST_F(InitializeUIStepTest, TheLastSheetOnItsWayOutIsNotPresentedOver)
{
    VirtualClock clock;
    auto old = std::make_shared<FakePaysheetViewController>();
    ASSERT_TRUE(host->present(old, false));
    state->setPresentingViewController(old); // what the search after the last reset found
    auto outcome = runStep<InitializeUIStep>();
    EXPECT_EQ(sheet->sheetsMade, 1);
    EXPECT_EQ(old->presentedViewController(), state->paysheetViewController());
    clock.advance(platform::seconds(1));
    EXPECT_TRUE(outcome->completed);
}

namespace {

class ApproveWebCheckoutStepTest : public LifecycleFixture {
protected:
    std::vector<OnApprove> sent;
    void SetUp() override
    {
        LifecycleFixture::SetUp();
        engine->closures.onApproveRTDBMessageClosure = [this](const OnApprove& m) { sent.push_back(m); };
    }
};

} // namespace

TEST_F(ApproveWebCheckoutStepTest, TheCompletionAddressQueryDecidesTheMessage)
{
    struct Case {
        const char* address;
        std::optional<OnApprove> message;
        std::string redirectAfter;
    };
    const Case cases[] = {
        {"", std::nullopt, ""},
        {"zeverovu://molvanxo", std::nullopt, "zeverovu://molvanxo"},
        {"zeverovu://molvanxo?token=EC-1&PayerID=P&paymentId=PAY&ba_token=BA", std::nullopt,
         "zeverovu://molvanxo?token=EC-1&PayerID=P&paymentId=PAY&ba_token=BA"},
        {"zeverovu://molvanxo?return_uri=https%3A%2F%2Fshop.example%2Fdone&token=EC-1&PayerID=P&paymentId=PAY&ba_token=BA",
         OnApprove{"EC-1", "P", "PAY", "BA"}, "https://shop.example/done"},
        {"zeverovu://molvanxo?return_uri=r&PayerID=P", OnApprove{"", "P", std::nullopt, std::nullopt}, "r"},
        {"zeverovu://molvanxo?return_uri=r&payerid=P&PaymentId=X", OnApprove{"", std::nullopt, std::nullopt, std::nullopt}, "r"},
        {"zeverovu://molvanxo?return_uri=r&token=first&token=second", OnApprove{"first", std::nullopt, std::nullopt, std::nullopt}, "r"},
        {"zeverovu://molvanxo?return_uri=&token=T", OnApprove{"T", std::nullopt, std::nullopt, std::nullopt}, ""},
        {"zeverovu://molvanxo?return_uri&token=T", std::nullopt, "zeverovu://molvanxo?return_uri&token=T"},
        {"zeverovu://molvanxo?return_uri=r&token", OnApprove{"", std::nullopt, std::nullopt, std::nullopt}, "r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        sent.clear();
        state->setWebRedirectUriString(c.address);
        auto outcome = runStep<ApproveWebCheckoutStep>();
        EXPECT_TRUE(outcome->completed);
        EXPECT_EQ(outcome->error, nullptr);
        if (c.message) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], *c.message);
        } else {
            EXPECT_TRUE(sent.empty());
        }
        EXPECT_EQ(state->webRedirectUriString(), c.redirectAfter);
    }
}

TEST_F(ApproveWebCheckoutStepTest, WithoutARealtimeLinkOrContextNothingIsSent)
{
    state->setWebRedirectUriString("zeverovu://molvanxo?return_uri=r&token=T");
    EXPECT_TRUE(runStep<ApproveWebCheckoutStep>(nullptr)->completed);
    engine->closures.onApproveRTDBMessageClosure = nullptr;
    EXPECT_TRUE(runStep<ApproveWebCheckoutStep>()->completed);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(state->webRedirectUriString(), "zeverovu://molvanxo?return_uri=r&token=T");
}

namespace {

class LogoutStepTest : public LifecycleFixture {};

} // namespace

TEST_F(LogoutStepTest, TheHostHearsFirstThenTheBuyersPartIsClearedAndTheStartPageShown)
{
    auto config = usePlainConfig();
    state->setAuthToken("old-token");
    state->setDidCancel(true);
    state->setUpgradedToken(true);
    std::string tokenSeenByHost;
    config->onLogoutValue = [&] { tokenSeenByHost = state->authToken(); };
    const auto selections = state->mutationState();
    sheet->current = "ProfilePage";

    std::ostringstream out;
    auto* previous = std::cout.rdbuf(out.rdbuf());
    Log::setLevel(LogLevel::info); // the banner does not go through the logger
    auto outcome = runStep<LogoutStep>();
    Log::restoreDefaults();
    std::cout.rdbuf(previous);

    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(tokenSeenByHost, "old-token");
    EXPECT_EQ(state->authToken(), "");
    EXPECT_FALSE(state->didCancel());
    EXPECT_FALSE(state->upgradedToken());
    EXPECT_NE(state->mutationState(), selections);
    EXPECT_NE(state->config(), nullptr);
    EXPECT_EQ(state->payToken(), "EC-PAYTOKEN");
    EXPECT_EQ(sheet->current, "LoadingPage<Start>");
    // The sheet forgets the buyer before the loading page shows.
    EXPECT_EQ(sheet->buyerForgottenAfter, std::vector<std::size_t>{0});
    EXPECT_EQ(out.str(), "\nReset environment after logout\n=========================\nClean up states, prepare for new login\n");
}

TEST_F(LogoutStepTest, WithoutConfigurationOrOnLogoutTheRestRunsUnchanged)
{
    auto outcome = runStep<LogoutStep>();
    EXPECT_TRUE(outcome->completed);
    usePlainConfig()->onLogoutValue = nullptr;
    EXPECT_TRUE(runStep<LogoutStep>()->completed);
    EXPECT_EQ(sheet->presented, (std::vector<std::string>{"LoadingPage<Start>", "LoadingPage<Start>"}));
    EXPECT_EQ(sheet->buyerForgottenAfter, (std::vector<std::size_t>{0, 1}));
}
