#include "lifecycle/steps/startup/EligibilityStep.h"
#include "lifecycle/steps/startup/LSATUpgradeTask.h"
#include "lifecycle/steps/startup/UpdateClientConfigStep.h"

#include "BusRecorder.h"
#include "LifecycleFixture.h"

#include "platform/bundle/BundleInfo.h"
#include "platform/locale/LocaleInfo.h"

#include <thread>

using namespace molvan;
using namespace molvan::test;

namespace {

class GraphQLStepsTest : public LifecycleFixture {
protected:
    ErrorPtr requestError = makeError("The operation couldn't be completed. (statusCode 500)");
};

const WebRoute* routeOf(const BusRecorder& web, std::size_t i)
{
    const auto* open = web.at<EventTypeData::openWeb>(i);
    return open ? open->route.get() : nullptr;
}

} // namespace

// ---- Update Client Config

TEST_F(GraphQLStepsTest, ClientConfigIsSkippedForAPlainConfiguration)
{
    usePlainConfig();
    auto outcome = runStep<UpdateClientConfigStep>();
    EXPECT_TRUE(outcome->completed);
    EXPECT_TRUE(requests->clientConfigs.empty());
    const auto records = tracking->withMethod("didUpdateClientConfig");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].success);
    EXPECT_EQ(records[0].reason, "No clientID found");
}

TEST_F(GraphQLStepsTest, ClientConfigSendsThePayTokenAndGoesOnWhenAccepted)
{
    auto config = useExtendedConfig();
    config->environmentValue = Environment::stage;
    auto outcome = runStep<UpdateClientConfigStep>();
    ASSERT_EQ(requests->clientConfigs.size(), 1u);
    EXPECT_EQ(requests->clientConfigs[0].clientID, "client-id");
    EXPECT_EQ(requests->clientConfigs[0].payToken, "EC-PAYTOKEN");
    EXPECT_EQ(requests->clientConfigs[0].environment, Environment::stage);
    EXPECT_FALSE(outcome->completed);
    requests->clientConfigs[0].done(Result<void>(), "debug-1");
    EXPECT_TRUE(outcome->completed);
    EXPECT_TRUE(tracking->withMethod("didUpdateClientConfig")[0].success);
}

TEST_F(GraphQLStepsTest, AFailedClientConfigReportsFallsBackAndEndsTheList)
{
    useExtendedConfig();
    BusRecorder errors(EventType::onError, "test: errors");
    BusRecorder web(EventType::openWeb, "test: web");
    std::vector<EventType> order;
    Events::listen(EventType::onError, "test: order1", EventPlayback::none, [&](auto&, auto&) { order.push_back(EventType::onError); });
    Events::listen(EventType::openWeb, "test: order2", EventPlayback::none, [&](auto&, auto&) { order.push_back(EventType::openWeb); });
    auto outcome = runStep<UpdateClientConfigStep>();
    // The answer comes on the network's thread.
    std::thread network([&] { requests->clientConfigs[0].done(std::unexpected(requestError), "debug-7"); });
    network.join();
    ASSERT_TRUE(pumpUntil([&] { return web.received.size() == 1; }));
    EXPECT_FALSE(outcome->completed);
    EXPECT_EQ(order, (std::vector<EventType>{EventType::onError, EventType::openWeb}));
    EXPECT_EQ(errors.at<EventTypeData::onError>(0)->error, requestError);
    ASSERT_NE(routeOf(web, 0), nullptr);
    EXPECT_EQ(routeOf(web, 0)->fallbackType(), FallbackType::updateClientConfigFailure);
    const auto fallback = tracking->withMethod("willFallBackToWeb");
    ASSERT_EQ(fallback.size(), 1u);
    EXPECT_EQ(fallback[0].state, "Update Client Config");
    EXPECT_EQ(fallback[0].reason, "error in config");
    EXPECT_EQ(fallback[0].category, "error");
    EXPECT_EQ(fallback[0].message, "Error: " + requestError->localizedDescription());
    EXPECT_EQ(fallback[0].debugId, "debug-7");
    EXPECT_EQ(tracking->withMethod("network").size(), 1u);
    Events::clearEventListener("test: order1");
    Events::clearEventListener("test: order2");
}

// ---- Eligibility

TEST_F(GraphQLStepsTest, EligibilityIsSkippedInSandboxWhenForcedOrForAPlainConfiguration)
{
    struct Case {
        const char* name;
        Environment environment;
        bool extended;
        bool forced;
        const char* message; // the eligibility record, if any
    };
    const Case cases[] = {
        {"sandbox", Environment::sandbox, true, false, "Ignoring eligibility in sandbox"},
        {"plain config in sandbox", Environment::sandbox, false, false, "Ignoring eligibility in sandbox"},
        {"forced", Environment::live, true, true, "forceEligible: true"},
        {"plain config", Environment::live, false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tracking->clear();
        if (c.extended)
            useExtendedConfig()->environmentValue = c.environment;
        else
            usePlainConfig()->environmentValue = c.environment;
        engine->props = c.forced ? std::optional<MessageData>(MessageData{.forceEligible = true}) : std::nullopt;
        auto outcome = runStep<EligibilityStep>();
        EXPECT_TRUE(outcome->completed);
        EXPECT_TRUE(requests->eligibilities.empty());
        const auto records = tracking->withMethod("eligibilityCheck");
        ASSERT_EQ(records.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_TRUE(records[0].success);
            EXPECT_EQ(records[0].message, c.message);
        }
    }
}

TEST_F(GraphQLStepsTest, EligibilityQueryTakesTheButtonSessionAndTokenFromPropsOrConfiguration)
{
    platform::BundleInfo::install(QVariantMap{{"CFBundleShortVersionString", 42}, {"CFBundleVersion", "4.2.0"}});
    platform::LocaleInfo::install(platform::LocaleInfo{.regionCode = "DE", .currencyCode = "EUR"});
    struct Case {
        const char* name;
        std::optional<std::string> configured;
        std::optional<MessageData> props;
        std::string buttonSession;
        std::string buyerToken;
        std::vector<std::string> bugs;
    };
    const std::string mismatchNilProps = "configured buttonSessionID (BS-CONF) does not match props buttonSessionId (nil) for Eligibility";
    const Case cases[] = {
        {"props only", std::nullopt, MessageData{.facilitatorAccessToken = "FAT", .buttonSessionID = "BS-PROPS"}, "BS-PROPS", "FAT",
         {"configured buttonSessionID (nil) does not match props buttonSessionId (BS-PROPS) for Eligibility"}},
        {"both, props win", "BS-CONF", MessageData{.facilitatorAccessToken = "FAT", .buttonSessionID = "BS-PROPS"}, "BS-PROPS", "FAT",
         {"configured buttonSessionID (BS-CONF) does not match props buttonSessionId (BS-PROPS) for Eligibility"}},
        {"same on both", "BS", MessageData{.facilitatorAccessToken = "", .buttonSessionID = "BS"}, "BS", "", {}},
        {"configured, no props", "BS-CONF", std::nullopt, "BS-CONF", "",
         {mismatchNilProps, "Facilitator Access Token missing for Eligibility"}},
        {"nothing", std::nullopt, std::nullopt, "", "",
         {"buttonSessionID Token missing for Eligibility", "Facilitator Access Token missing for Eligibility"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tracking->clear();
        requests->eligibilities.clear();
        auto config = useExtendedConfig();
        config->buttonSessionIDValue = c.configured;
        engine->props = c.props;
        state->setAuthToken("A21AAbuyer");
        auto outcome = runStep<EligibilityStep>();
        ASSERT_EQ(requests->eligibilities.size(), 1u);
        const auto& q = requests->eligibilities[0].query;
        EXPECT_EQ(requests->eligibilities[0].environment, Environment::live);
        EXPECT_EQ(q.clientID, "client-id");
        EXPECT_EQ(q.authToken, "A21AAbuyer");
        EXPECT_EQ(q.payToken, "EC-PAYTOKEN");
        EXPECT_EQ(q.buyerAccessToken, c.buyerToken);
        EXPECT_EQ(q.nativeAppVersion, "4.2.0"); // the short version is not a text: the bundle version
        EXPECT_EQ(q.currency, "EUR");
        EXPECT_EQ(q.fundingSource, "molvan");
        EXPECT_EQ(q.buttonSessionID, c.buttonSession);
        EXPECT_EQ(q.os, "iOS");
        std::vector<std::string> bugs;
        for (const auto& b : tracking->withMethod("bug"))
            bugs.push_back(b.message.value_or(""));
        EXPECT_EQ(bugs, c.bugs);
        EXPECT_FALSE(outcome->completed);
    }
    platform::BundleInfo::restoreDefault();
    platform::LocaleInfo::install(std::nullopt);
}

TEST_F(GraphQLStepsTest, EligibilityAnswersDecideTheRoad)
{
    struct Case {
        const char* name;
        Result<LifecycleRequests::Eligibility> answer;
        bool continues;
        bool error;
        const char* fallbackReason;
    };
    const Case cases[] = {
        {"eligible", LifecycleRequests::Eligibility{true, ""}, true, false, nullptr},
        {"ineligible", LifecycleRequests::Eligibility{false, "risk"}, false, false, "user ineligible"},
        {"request failed", std::unexpected(requestError), false, true, "network error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tracking->clear();
        requests->eligibilities.clear();
        useExtendedConfig();
        BusRecorder errors(EventType::onError, "test: errors");
        BusRecorder web(EventType::openWeb, "test: web");
        auto outcome = runStep<EligibilityStep>();
        requests->eligibilities.at(0).done(c.answer, "debug-9");
        EXPECT_EQ(outcome->completed, c.continues);
        EXPECT_EQ(errors.received.size(), c.error ? 1u : 0u);
        EXPECT_EQ(web.received.size(), c.continues ? 0u : 1u);
        if (!c.continues) {
            EXPECT_EQ(routeOf(web, 0)->fallbackType(), FallbackType::eligibilityFailure);
            const auto fallback = tracking->withMethod("willFallBackToWeb");
            ASSERT_EQ(fallback.size(), 1u);
            EXPECT_EQ(fallback[0].reason, c.fallbackReason);
            EXPECT_EQ(fallback[0].debugId, "debug-9");
            if (!c.error) {
                EXPECT_EQ(fallback[0].category, "ineligibility");
                EXPECT_EQ(fallback[0].message, "user ineligible because - risk");
            }
        }
        const auto check = tracking->withMethod("eligibilityCheck");
        ASSERT_EQ(check.size(), 1u);
        EXPECT_EQ(check[0].success, c.continues);
    }
}

// ---- Low-scope token upgrade

TEST_F(GraphQLStepsTest, TheUpgradeIsSkippedWithoutAnExtendedConfigurationOrToken)
{
    for (bool extended : {false, true}) {
        tracking->clear();
        if (extended)
            useExtendedConfig();
        else
            usePlainConfig();
        state->setLsatAccessToken(extended ? "" : "LSAT");
        EXPECT_TRUE(runStep<LSATUpgradeTask>()->completed);
        const auto will = tracking->withMethod("willUpgradeLSAT");
        ASSERT_EQ(will.size(), 1u);
        EXPECT_FALSE(will[0].success);
        EXPECT_EQ(will[0].reason, "No clientID or lsatAccessToken to upgrade.");
    }
    EXPECT_TRUE(requests->upgrades.empty());
}

TEST_F(GraphQLStepsTest, TheUpgradeDoesNotHoldTheListAndItsAnswerSetsTheFlag)
{
    struct Case {
        const char* name;
        Result<bool> answer;
        bool upgraded;
        bool error;
    };
    const Case cases[] = {
        {"upgraded", true, true, false},
        {"answered false", false, false, false},
        {"failed", std::unexpected(requestError), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tracking->clear();
        requests->upgrades.clear();
        useExtendedConfig();
        state->setAuthToken("A21AAbuyer");
        state->setLsatAccessToken("LSAT-merchant");
        state->setUpgradedToken(!c.upgraded);
        BusRecorder errors(EventType::onError, "test: errors");
        auto outcome = runStep<LSATUpgradeTask>();
        EXPECT_TRUE(outcome->completed); // before any answer
        ASSERT_EQ(requests->upgrades.size(), 1u);
        EXPECT_EQ(requests->upgrades[0].clientID, "client-id");
        EXPECT_EQ(requests->upgrades[0].authToken, "A21AAbuyer");
        EXPECT_EQ(requests->upgrades[0].payToken, "EC-PAYTOKEN");
        EXPECT_EQ(requests->upgrades[0].merchantLsat, "LSAT-merchant");
        EXPECT_TRUE(tracking->withMethod("willUpgradeLSAT")[0].success);
        requests->upgrades[0].done(c.answer, std::nullopt);
        EXPECT_EQ(state->upgradedToken(), c.upgraded);
        EXPECT_EQ(errors.received.size(), c.error ? 1u : 0u);
        const auto did = tracking->withMethod("didUpgradeLSAT");
        ASSERT_EQ(did.size(), 1u);
        EXPECT_EQ(did[0].success, !c.error);
    }
}

TEST_F(GraphQLStepsTest, AnUpgradeAnswerAfterTheSessionEndedReachesNothing)
{
    useExtendedConfig();
    state->setLsatAccessToken("LSAT-merchant");
    runStep<LSATUpgradeTask>();
    state->reset(); // the checkout ended; a new one may be starting
    BusRecorder errors(EventType::onError, "test: errors");
    requests->upgrades.at(0).done(std::unexpected(requestError), std::nullopt);
    requests->upgrades.at(0).done(true, std::nullopt);
    EXPECT_TRUE(errors.received.empty());
    EXPECT_FALSE(state->upgradedToken());
}
