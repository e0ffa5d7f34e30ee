#include "lifecycle/State.h"

#include "LifecycleFixture.h"
#include "lifecycle/GraphQLMutationState.h"
#include "molvan/CorrelationIDs.h"
#include "molvan/ViewController.h"

using namespace molvan;
using namespace molvan::test;

namespace {

const char* const environmentWarning = "A non `live` or `sandbox` environment was specified";

class StateTest : public LifecycleFixture {};

} // namespace

TEST_F(StateTest, WithoutAConfigurationTheDefaultsHold)
{
    EXPECT_EQ(state->environment(), Environment::sandbox);
    EXPECT_EQ(state->presentationMode(), PresentationMode::modal);
    EXPECT_EQ(state->extendedConfig(), nullptr);
    EXPECT_EQ(state->url(WebRoute::addCard()), std::nullopt);
    EXPECT_EQ(state->uriString(WebRoute::addCard()), std::nullopt);
    EXPECT_FALSE(logs.contains(environmentWarning));
}

TEST_F(StateTest, StageAndCustomWarnAtEveryRead)
{
    struct Case {
        Environment environment;
        std::size_t warnings;
    };
    const Case cases[] = {{Environment::live, 0}, {Environment::sandbox, 0}, {Environment::stage, 2}, {Environment::custom, 2}};
    for (const auto& c : cases) {
        logs.clear();
        auto config = usePlainConfig();
        config->environmentValue = c.environment;
        EXPECT_EQ(state->environment(), c.environment);
        (void)state->environment();
        EXPECT_EQ(logs.count(environmentWarning), c.warnings);
    }
}

TEST_F(StateTest, PresentationModeAndExtendedConfigFollowTheConfigurationKind)
{
    usePlainConfig();
    EXPECT_EQ(state->extendedConfig(), nullptr);
    EXPECT_EQ(state->presentationMode(), PresentationMode::modal);
    auto extended = useExtendedConfig();
    extended->mode = PresentationMode::embedded;
    EXPECT_NE(state->extendedConfig(), nullptr);
    EXPECT_EQ(state->presentationMode(), PresentationMode::embedded);
}

TEST_F(StateTest, TheHostsPresenterIsKeptOverTheKeyWindowsTopMost)
{
    auto root = std::make_shared<ui::ViewController>();
    ui::KeyWindow::set(root);
    auto hosts = std::make_shared<ui::ViewController>();
    auto config = std::make_shared<FakeConfig>();
    config->presenter = hosts;
    state->setConfig(config);
    EXPECT_EQ(state->presentingViewController(), hosts);
    pumpEvents();
    EXPECT_EQ(state->presentingViewController(), hosts);
}

TEST_F(StateTest, WithoutAPresenterTheTopMostControllerIsFoundOnALaterTurn)
{
    auto root = std::make_shared<ui::ViewController>();
    ui::KeyWindow::set(root);
    state->setConfig(std::make_shared<FakeConfig>());
    EXPECT_EQ(state->presentingViewController(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return state->presentingViewController() != nullptr; }));
    EXPECT_EQ(state->presentingViewController(), root);
}

TEST_F(StateTest, WithoutAKeyWindowTheSearchLogsAndChangesNothing)
{
    auto earlier = std::make_shared<ui::ViewController>();
    state->setPresentingViewController(earlier);
    state->setConfig(std::make_shared<FakeConfig>());
    pumpEvents();
    EXPECT_EQ(state->presentingViewController(), earlier);
    EXPECT_TRUE(logs.contains("Unable to locate the top most view controller"));
}

TEST_F(StateTest, ResetEmptiesEverythingAndResetForLogoutOnlyTheBuyersPart)
{
    auto fill = [&] {
        usePlainConfig();
        state->setAuthToken("auth");
        state->setLsatAccessToken("lsat");
        state->setUpgradedToken(true);
        state->setDidCancel(true);
        state->setWebRedirectUriString("zeverovu://molvanxo?x=1");
        state->setStartupDate(platform::TimePoint{});
        state->setPresentingViewController(std::make_shared<ui::ViewController>());
        state->setPaysheetViewController(std::make_shared<ui::ViewController>());
    };
    fill();
    const auto selections = state->mutationState();
    const auto generation = state->sessionGeneration();
    state->resetForLogout();
    EXPECT_NE(state->mutationState(), selections);
    EXPECT_EQ(state->authToken(), "");
    EXPECT_EQ(state->lsatAccessToken(), "");
    EXPECT_FALSE(state->upgradedToken());
    EXPECT_FALSE(state->didCancel());
    EXPECT_NE(state->config(), nullptr);
    EXPECT_EQ(state->payToken(), "EC-PAYTOKEN");
    EXPECT_EQ(state->webRedirectUriString(), "zeverovu://molvanxo?x=1");
    EXPECT_TRUE(state->startupDate().has_value());
    EXPECT_NE(state->presentingViewController(), nullptr);
    EXPECT_NE(state->paysheetViewController(), nullptr);
    EXPECT_EQ(state->sessionGeneration(), generation);

    fill();
    state->reset();
    EXPECT_EQ(state->config(), nullptr);
    EXPECT_EQ(state->payToken(), "");
    EXPECT_EQ(state->authToken(), "");
    EXPECT_EQ(state->lsatAccessToken(), "");
    EXPECT_FALSE(state->upgradedToken());
    EXPECT_FALSE(state->didCancel());
    EXPECT_EQ(state->webRedirectUriString(), "");
    EXPECT_EQ(state->returnUriString(), "");
    EXPECT_FALSE(state->startupDate().has_value());
    EXPECT_EQ(state->presentingViewController(), nullptr);
    EXPECT_EQ(state->paysheetViewController(), nullptr);
    EXPECT_NE(state->sessionGeneration(), generation);
    EXPECT_EQ(state->correlationIDs(), state->mutationState()->correlationIDs());
}

TEST_F(StateTest, TheTwoReturnAddressNamesAreOneValue)
{
    state->setWebReturnUriString("a");
    EXPECT_EQ(state->webRedirectUriString(), "a");
    state->setWebRedirectUriString("b");
    EXPECT_EQ(state->webReturnUriString(), "b");
    EXPECT_EQ(state->returnUriString(), "");
}

TEST_F(StateTest, RouteAddressesComeFromTheConfigurationsEnvironment)
{
    usePlainConfig();
    EXPECT_EQ(state->url(WebRoute::addCard()), QUrl("https://web.example/checkoutnow?token=EC-PAYTOKEN"));
    EXPECT_EQ(state->uriString(WebRoute::addCard()), "https://web.example/checkoutnow?token=EC-PAYTOKEN");
}
